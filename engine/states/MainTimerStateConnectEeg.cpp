#include "engine/states/MainTimerStateConnectEeg.h"

#include "engine/screen/MainWindowProceedAbstract.h"

#include <QCoreApplication>

MainTimerStateConnectEeg::MainTimerStateConnectEeg(MainWindowProceedAbstract* owner)
    : MainTimerStateBase(owner)
{
}

void MainTimerStateConnectEeg::tick()
{
    if (delayTicks >= 1) {
        --delayTicks;
        return;
    }
    ScreenHost* h = host();
    if (!h)
        return;
    h->showDialog(QCoreApplication::translate("MainTimerStateConnectEeg", "Идет подключение к ЭЭГ"));
    if (!armed)
        return;
    armed = false;
    if (h->connectEegDevice()) {
        h->hideDialog();
        owner->requestedState = owner->rows < 1 || owner->cols < 1 ? STATE_BLINK : STATE_WAIT_DIALOG;
        return;
    }
    const QString error = QCoreApplication::translate("MainTimerStateConnectEeg", "ЭЭГ недоступно!");
    owner->setErrorText(error);
    h->showDialog(error);
    owner->requestedState = STATE_SHOW_ERROR;
}
