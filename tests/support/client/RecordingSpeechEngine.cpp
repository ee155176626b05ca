/*
 * Each text passed to say is recorded and the state moves to Speaking, then back to Ready on
 * finish, with stateChanged emitted at every change.
 */
#include "RecordingSpeechEngine.h"

RecordingSpeechEngine::RecordingSpeechEngine(const QStringList& voices, QObject* parent)
    : SpeechEngine(parent)
    , m_Voices(voices)
{
}

void RecordingSpeechEngine::say(const QString& text)
{
    m_Said << text;
    m_State = Speaking;
    emit stateChanged(m_State);
}

void RecordingSpeechEngine::finish()
{
    m_State = Ready;
    emit stateChanged(m_State);
}

void RecordingSpeechEngine::start(State state)
{
    m_Started = true;
    m_State = state;
    emit started();
    emit stateChanged(m_State);
}
