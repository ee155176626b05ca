/*
 * Counts down a start dialog and then requests flashing.
 */
#include "engine/states/MainTimerStateWaitDialog.h"

#include "common/config/WorkScheme.h"
#include "engine/screen/MainWindowProceedAbstract.h"

#include <QCoreApplication>

MainTimerStateWaitDialog::MainTimerStateWaitDialog(MainWindowProceedAbstract* owner)
    : MainTimerStateBase(owner)
{
}

void MainTimerStateWaitDialog::tick()
{
    ScreenHost* h = host();
    if (!h)
        return;
    const WorkScheme scheme = h->currentScheme();
    // The memory game waits m_MemoryStartDisplay seconds; other screens wait m_HideDialogDelay
    // seconds.
    const qint64 wait = owner->windowId == WINDOW_MEMORY_GAME ? scheme.m_MemoryStartDisplay : scheme.m_HideDialogDelay;
    const qint64 remaining = wait - elapsedSeconds();
    if (remaining >= 1) {
        QString text = QCoreApplication::translate("MainTimerStateWaitDialog", "СТАРТ ЧЕРЕЗ %i");
        // The dialog is shown again on every tick with the remaining seconds: a 5-second wait at 2
        // s elapsed shows 3.
        text.replace(QLatin1String("%i"), QString::number(remaining));
        h->showDialog(text);
        return;
    }
    // Once no whole second remains, flashing is requested and the dialog is hidden.
    owner->requestedState = STATE_BLINK;
    h->hideDialog();
}
