/*
 * Waits three ticks, then keeps a connecting dialog up, starts the device connection once, and
 * moves on when the host reports the result.
 */
#include "engine/states/MainTimerStateConnectEeg.h"

#include "engine/screen/MainWindowProceedAbstract.h"

#include <QCoreApplication>

MainTimerStateConnectEeg::MainTimerStateConnectEeg(MainWindowProceedAbstract* owner)
    : MainTimerStateBase(owner)
{
}

void MainTimerStateConnectEeg::tick()
{
    // With delayTicks at 3, the first three ticks do nothing and the work starts on the fourth.
    if (delayTicks >= 1) {
        --delayTicks;
        return;
    }
    ScreenHost* h = host();
    if (!h)
        return;
    h->showDialog(QCoreApplication::translate("MainTimerStateConnectEeg", "Идет подключение к ЭЭГ"));
    // The armed flag makes connectEegDevice run only once per state object.
    if (armed) {
        armed = false;
        h->connectEegDevice();
    }
    // The device opens off the GUI thread: the dialog stays and the screen keeps its ticks
    // until the answer is in.
    switch (h->eegConnection()) {
    case ScreenHost::EegConnection::Connecting:
        return;
    case ScreenHost::EegConnection::Connected:
        h->hideDialog();
        // A screen without a matrix starts flashing at once; any other screen goes to the start
        // countdown first.
        owner->requestedState = owner->rows < 1 || owner->cols < 1 ? STATE_BLINK : STATE_WAIT_DIALOG;
        return;
    case ScreenHost::EegConnection::Failed:
        break;
    }
    const QString error = QCoreApplication::translate("MainTimerStateConnectEeg", "ЭЭГ недоступно!");
    // The text is stored in errorText because ShowError reads it when it is built.
    owner->setErrorText(error);
    h->showDialog(error);
    owner->requestedState = STATE_SHOW_ERROR;
}
