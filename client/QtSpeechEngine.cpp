#include "client/QtSpeechEngine.h"

namespace {

QString chooseEngine()
{
    const QStringList engines = QTextToSpeech::availableEngines();
    if (engines.contains(QLatin1String("speechd")))
        return QStringLiteral("speechd");
    return engines.value(0);
}

} // namespace

QtSpeechEngine::QtSpeechEngine(QObject* parent)
    : SpeechEngine(parent)
    , m_Name(chooseEngine())
    , m_Tts(m_Name.isEmpty() ? new QTextToSpeech(this) : new QTextToSpeech(m_Name, this))
{
    connect(m_Tts, &QTextToSpeech::stateChanged, this,
            [this](QTextToSpeech::State state) { emit stateChanged(fromQt(state)); });
}

void QtSpeechEngine::setLocale(const QLocale& locale)
{
    m_Tts->setLocale(locale);
}

QLocale QtSpeechEngine::locale() const
{
    return m_Tts->locale();
}

void QtSpeechEngine::setVolume(double volume)
{
    m_Tts->setVolume(volume);
}

double QtSpeechEngine::volume() const
{
    return m_Tts->volume();
}

QStringList QtSpeechEngine::voices() const
{
    QStringList names;
    const QVector<QVoice> list = m_Tts->availableVoices();
    for (const QVoice& voice : list)
        names << voice.name();
    return names;
}

void QtSpeechEngine::setVoice(int index)
{
    const QVector<QVoice> list = m_Tts->availableVoices();
    if (index >= 0 && index < list.size())
        m_Tts->setVoice(list.at(index));
}

SpeechEngine::State QtSpeechEngine::state() const
{
    return fromQt(m_Tts->state());
}

void QtSpeechEngine::say(const QString& text)
{
    m_Tts->say(text);
}

SpeechEngine::State QtSpeechEngine::fromQt(QTextToSpeech::State state)
{
    switch (state) {
    case QTextToSpeech::Ready:
        return Ready;
    case QTextToSpeech::Speaking:
        return Speaking;
    case QTextToSpeech::Paused:
        return Paused;
    case QTextToSpeech::BackendError:
        break;
    }
    return BackendError;
}
