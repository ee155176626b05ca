#pragma once

#include "client/SpeechEngine.h"

#include <functional>

class QThread;
class SpeechEngineHost;

// A speech engine that lives on a thread of its own: the speech service may take seconds to
// start, and listing its voices longer, so neither may hold the GUI thread. Calls are handed to
// that thread by queued invocations; the engine's voices and state come back by queued signals
// and are kept here. Owned by the chat client's main window.
class ThreadedSpeechEngine : public SpeechEngine
{
    Q_OBJECT

public:
    // Makes the engine; runs on the speech thread. It may return null (no engine at all).
    using Factory = std::function<SpeechEngine*()>;
    // How long the destructor waits for an engine that is still setting itself up; past that
    // its thread is left to end on its own, so that closing the client never hangs on speech.
    static constexpr int StopWaitMs = 2000;

    // Without a factory the engine is Qt's (QtSpeechEngine).
    explicit ThreadedSpeechEngine(Factory factory = Factory(), QObject* parent = nullptr);
    ~ThreadedSpeechEngine() override;

    QString name() const override { return m_Name; }
    bool isStarted() const override { return m_Started; }
    void setLocale(const QLocale& locale) override;
    QLocale locale() const override { return m_Locale; }
    void setVolume(double volume) override;
    double volume() const override { return m_Volume; }
    QStringList voices() const override { return m_Voices; }
    void setVoice(int index) override;
    State state() const override { return m_State; }
    void say(const QString& text) override;

private:
    void onEngineStarted(const QString& name, const QLocale& locale, int localeRequest, const QStringList& voices,
                         SpeechEngine::State state);
    void onVoicesListed(int localeRequest, const QStringList& voices);
    void onEngineStateChanged(SpeechEngine::State state);

    QThread* m_Thread = nullptr;
    SpeechEngineHost* m_Host = nullptr;
    QString m_Name;
    QLocale m_Locale = QLocale::c();
    // Counts setLocale calls: a voice list is taken only when it answers the latest one.
    int m_LocaleRequests = 0;
    double m_Volume = 1.0;
    QStringList m_Voices;
    State m_State = Starting;
    bool m_Started = false;
};

// The chat client's engine: Qt's on its own thread, or none (null) when the environment
// variable SENNOVARA_SPEECH_ENGINE is "none", as in the tests that start the built client,
// which must not wait on the speech service.
SpeechEngine* makeSpeechEngine();
