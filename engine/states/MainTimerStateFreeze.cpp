/*
 * Ticks do nothing, so the screen stays put until another state is requested.
 */
#include "engine/states/MainTimerStateFreeze.h"

MainTimerStateFreeze::MainTimerStateFreeze(MainWindowProceedAbstract* owner)
    : MainTimerStateBase(owner)
{
}

void MainTimerStateFreeze::tick()
{
}
