#include "client/QtSpeechEngine.h"

QtSpeechEngine::QtSpeechEngine(QObject* parent)
    : SpeechEngine(parent)
    , m_Tts(new QTextToSpeech(this))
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
