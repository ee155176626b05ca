/*
 * Counts ticks and requests flashing once the shared pause length has passed.
 */
#include "engine/states/MainTimerStateBeforeBlink.h"

#include "engine/screen/MainWindowProceedAbstract.h"

namespace {
// Every screen shares this one length; tick reads it each time, so setLength also changes a pause
// that is already running.
int g_BeforeBlinkLength = MainTimerStateBeforeBlink::DefaultLength;
}

MainTimerStateBeforeBlink::MainTimerStateBeforeBlink(MainWindowProceedAbstract* owner)
    : MainTimerStateBase(owner)
{
}

int MainTimerStateBeforeBlink::length()
{
    return g_BeforeBlinkLength;
}

void MainTimerStateBeforeBlink::setLength(int ticks)
{
    g_BeforeBlinkLength = ticks;
}

void MainTimerStateBeforeBlink::tick()
{
    ++count;
    // The request comes on tick length+1, so the default of 230 requests flashing on the 231st
    // tick.
    if (count > g_BeforeBlinkLength) {
        if (owner)
            owner->requestedState = STATE_BLINK;
        count = 0;
    }
}
