/*
 * Gives each timer state its start time on the host's monotonic clock and counts elapsed whole
 * seconds from it.
 */
#include "engine/states/MainTimerStateBase.h"

#include "engine/screen/MainWindowProceedAbstract.h"

MainTimerStateBase::MainTimerStateBase(MainWindowProceedAbstract* owner)
    : owner(owner)
{
    if (ScreenHost* h = host())
        startTime = h->steadyMs();
}

ScreenHost* MainTimerStateBase::host() const
{
    return owner ? owner->owner : nullptr;
}

qint64 MainTimerStateBase::elapsedSeconds() const
{
    ScreenHost* h = host();
    if (!h)
        return 0;
    // Each time is cut to whole seconds first: starting at 1999 ms, at 2001 ms this already gives
    // 1 second.
    return h->steadyMs() / 1000 - startTime / 1000;
}
