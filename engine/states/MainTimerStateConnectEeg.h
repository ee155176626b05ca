#pragma once

#include "engine/states/MainTimerStateBase.h"

// Connects the EEG device once after a few idle ticks, waits for its answer and goes on to the
// countdown or to an error.
class MainTimerStateConnectEeg : public MainTimerStateBase
{
public:
    explicit MainTimerStateConnectEeg(MainWindowProceedAbstract* owner);

    void tick() override;

    bool armed = true;
    int delayTicks = 3;
};
