/*
 * Shows its text in a dialog on the first tick that has a host, then does nothing.
 */
#include "engine/states/MainTimerStateShowError.h"

#include "engine/screen/MainWindowProceedAbstract.h"

MainTimerStateShowError::MainTimerStateShowError(MainWindowProceedAbstract* owner, const QString& text)
    : MainTimerStateBase(owner)
    , text(text)
{
}

void MainTimerStateShowError::tick()
{
    ScreenHost* h = host();
    if (!h || shown)
        return;
    h->showDialog(text);
    // The shown flag keeps the dialog from being reopened on every tick.
    shown = true;
}
