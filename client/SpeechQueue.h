#pragma once

#include "client/SpeechData.h"
#include "client/SpeechEngine.h"

#include <QList>
#include <QObject>
#include <QPointer>

// Speaks the phrases of the screens one after another: at once when the engine is idle, else
// one second after it is ready again. Owned by the chat client's main window.
class SpeechQueue : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultPauseMs = 1000;

    // The engine may be null (no speech on this machine); it is not owned.
    explicit SpeechQueue(SpeechEngine* engine, QObject* parent = nullptr);

    // Sounds off: nothing is queued, and what waits is not spoken.
    void setSoundsOff(bool off) { m_SoundsOff = off; }
    void setPauseMs(int ms) { m_PauseMs = ms; }

    void say(const SpeechData& item);
    int pending() const { return m_Queue.size(); }
    // Drops what waits, for an engine that failed to come up; returns how many were dropped.
    int dropPending();

public slots:
    void onStateChanged(SpeechEngine::State state);
    // Speaks the head of the queue.
    void process();

private:
    void speakOrWait();

    QPointer<SpeechEngine> m_Engine;
    QList<SpeechData> m_Queue;
    int m_PauseMs = DefaultPauseMs;
    bool m_SoundsOff = false;
};
