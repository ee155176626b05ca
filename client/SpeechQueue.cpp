#include "client/SpeechQueue.h"

#include <QTimer>

SpeechQueue::SpeechQueue(SpeechEngine* engine, QObject* parent)
    : QObject(parent)
    , m_Engine(engine)
{
    if (engine)
        connect(engine, &SpeechEngine::stateChanged, this, &SpeechQueue::onStateChanged);
}

void SpeechQueue::say(const SpeechData& item)
{
    if (m_SoundsOff)
        return;
    m_Queue.append(item);
    if (m_Engine && m_Engine->state() == SpeechEngine::Ready)
        speakOrWait();
}

int SpeechQueue::dropPending()
{
    const int dropped = m_Queue.size();
    m_Queue.clear();
    return dropped;
}

void SpeechQueue::onStateChanged(SpeechEngine::State state)
{
    if (m_Engine && state == SpeechEngine::Ready && !m_Queue.isEmpty())
        speakOrWait();
}

void SpeechQueue::speakOrWait()
{
    if (m_Queue.size() == 1)
        process();
    else
        QTimer::singleShot(m_PauseMs, this, &SpeechQueue::process);
}

void SpeechQueue::process()
{
    if (!m_Engine || m_Queue.isEmpty() || m_SoundsOff)
        return;
    // A paused phrase's timer may fire while another is spoken; the engine would cut that one
    // off, so this phrase waits for the engine's next Ready.
    if (m_Engine->state() == SpeechEngine::Speaking)
        return;
    m_Engine->say(m_Queue.takeFirst().text);
}
