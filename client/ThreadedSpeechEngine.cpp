#include "client/ThreadedSpeechEngine.h"

#include "client/QtSpeechEngine.h"

#include <QThread>

// The speech thread's side: makes the engine there, applies the calls handed over and reports
// the engine's voices and state. Lives and dies on the speech thread.
class SpeechEngineHost : public QObject
{
    Q_OBJECT

public:
    explicit SpeechEngineHost(ThreadedSpeechEngine::Factory factory)
        : m_Factory(std::move(factory))
    {
    }

    void start()
    {
        m_Engine = m_Factory ? m_Factory() : new QtSpeechEngine;
        m_Factory = nullptr;
        if (m_Engine) {
            m_Engine->setParent(this);
            connect(m_Engine, &SpeechEngine::stateChanged, this, &SpeechEngineHost::stateChanged);
        }
        // Reported once the calls handed over while the engine was being made have been applied,
        // so that the voices are those of the locale asked for.
        QMetaObject::invokeMethod(this, &SpeechEngineHost::reportStarted, Qt::QueuedConnection);
    }

    void setLocale(const QLocale& locale, int request)
    {
        m_LocaleRequest = request;
        if (!m_Engine)
            return;
        m_Engine->setLocale(locale);
        if (m_Reported)
            emit voicesListed(request, m_Engine->voices());
    }

    SpeechEngine* engine() const { return m_Engine; }

signals:
    void started(const QString& name, const QLocale& locale, int localeRequest, const QStringList& voices,
                 SpeechEngine::State state);
    void voicesListed(int localeRequest, const QStringList& voices);
    void stateChanged(SpeechEngine::State state);

private:
    void reportStarted()
    {
        m_Reported = true;
        if (!m_Engine) {
            emit started(QString(), QLocale::c(), m_LocaleRequest, QStringList(), SpeechEngine::BackendError);
            return;
        }
        emit started(m_Engine->name(), m_Engine->locale(), m_LocaleRequest, m_Engine->voices(), m_Engine->state());
    }

    ThreadedSpeechEngine::Factory m_Factory;
    SpeechEngine* m_Engine = nullptr;
    int m_LocaleRequest = 0;
    bool m_Reported = false;
};

ThreadedSpeechEngine::ThreadedSpeechEngine(Factory factory, QObject* parent)
    : SpeechEngine(parent)
    , m_Thread(new QThread)
    , m_Host(new SpeechEngineHost(std::move(factory)))
{
    m_Thread->setObjectName(QStringLiteral("speech"));
    m_Host->moveToThread(m_Thread);
    connect(m_Thread, &QThread::finished, m_Host, &QObject::deleteLater);
    connect(m_Host, &SpeechEngineHost::started, this, &ThreadedSpeechEngine::onEngineStarted, Qt::QueuedConnection);
    connect(m_Host, &SpeechEngineHost::voicesListed, this, &ThreadedSpeechEngine::onVoicesListed,
            Qt::QueuedConnection);
    connect(m_Host, &SpeechEngineHost::stateChanged, this, &ThreadedSpeechEngine::onEngineStateChanged,
            Qt::QueuedConnection);
    m_Thread->start();
    SpeechEngineHost* host = m_Host;
    QMetaObject::invokeMethod(host, [host] { host->start(); }, Qt::QueuedConnection);
}

ThreadedSpeechEngine::~ThreadedSpeechEngine()
{
    // The host and its engine go with the thread's end, on that thread. An engine still being
    // made ends the thread only when it is done: then the thread deletes itself.
    connect(m_Thread, &QThread::finished, m_Thread, &QObject::deleteLater);
    m_Thread->quit();
    if (m_Thread->wait(StopWaitMs))
        delete m_Thread;
}

void ThreadedSpeechEngine::setLocale(const QLocale& locale)
{
    m_Locale = locale;
    const int request = ++m_LocaleRequests;
    // The voices known are those of the previous locale.
    m_Voices.clear();
    SpeechEngineHost* host = m_Host;
    QMetaObject::invokeMethod(host, [host, locale, request] { host->setLocale(locale, request); },
                              Qt::QueuedConnection);
}

void ThreadedSpeechEngine::setVolume(double volume)
{
    m_Volume = volume;
    SpeechEngineHost* host = m_Host;
    QMetaObject::invokeMethod(host, [host, volume] {
        if (host->engine())
            host->engine()->setVolume(volume);
    }, Qt::QueuedConnection);
}

void ThreadedSpeechEngine::setVoice(int index)
{
    SpeechEngineHost* host = m_Host;
    QMetaObject::invokeMethod(host, [host, index] {
        if (host->engine())
            host->engine()->setVoice(index);
    }, Qt::QueuedConnection);
}

void ThreadedSpeechEngine::say(const QString& text)
{
    SpeechEngineHost* host = m_Host;
    QMetaObject::invokeMethod(host, [host, text] {
        if (host->engine())
            host->engine()->say(text);
    }, Qt::QueuedConnection);
}

void ThreadedSpeechEngine::onEngineStarted(const QString& name, const QLocale& locale, int localeRequest,
                                           const QStringList& voices, SpeechEngine::State state)
{
    m_Name = name;
    if (m_LocaleRequests == 0)
        m_Locale = locale;
    if (localeRequest == m_LocaleRequests)
        m_Voices = voices;
    m_Started = true;
    m_State = state;
    emit started();
    emit stateChanged(m_State);
}

void ThreadedSpeechEngine::onVoicesListed(int localeRequest, const QStringList& voices)
{
    if (localeRequest == m_LocaleRequests)
        m_Voices = voices;
}

void ThreadedSpeechEngine::onEngineStateChanged(SpeechEngine::State state)
{
    // Until the start is reported the engine is Starting here, whatever it says meanwhile.
    if (!m_Started || state == m_State)
        return;
    m_State = state;
    emit stateChanged(m_State);
}

SpeechEngine* makeSpeechEngine()
{
    if (qEnvironmentVariable("SENNOVARA_SPEECH_ENGINE") == QLatin1String("none"))
        return nullptr;
    return new ThreadedSpeechEngine;
}

#include "ThreadedSpeechEngine.moc"
