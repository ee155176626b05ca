/*
 * Shows the text when built. After the shared number of seconds it hides the dialog and requests
 * the pause before flashing.
 */
#include "engine/states/MainTimerStateShowInfoMessage.h"

#include "engine/screen/MainWindowProceedAbstract.h"

namespace {
// Every screen shares this one duration, and tick reads it each time.
int g_InfoMessageSeconds = MainTimerStateShowInfoMessage::DefaultSeconds;
}

MainTimerStateShowInfoMessage::MainTimerStateShowInfoMessage(MainWindowProceedAbstract* owner, const QString& text)
    : MainTimerStateBase(owner)
    , text(text)
{
    if (ScreenHost* h = host())
        h->showDialog(text);
}

int MainTimerStateShowInfoMessage::duration()
{
    return g_InfoMessageSeconds;
}

void MainTimerStateShowInfoMessage::setDuration(int seconds)
{
    g_InfoMessageSeconds = seconds;
}

void MainTimerStateShowInfoMessage::tick()
{
    ScreenHost* h = host();
    // With 5 seconds, 5 - 4 = 1 still waits, and the state ends once elapsedSeconds reaches 5.
    if (!h || g_InfoMessageSeconds - elapsedSeconds() >= 1)
        return;
    owner->requestedState = STATE_BEFORE_BLINK;
    h->hideDialog();
}
