#pragma once

#include "engine/states/MainTimerStateBase.h"

// Shows the chosen cell for three seconds, then performs the screen's action once.
class MainTimerStateShowSelect : public MainTimerStateBase
{
public:
    MainTimerStateShowSelect(MainWindowProceedAbstract* owner, int cellId);

    void tick() override;

    int cellId = -1;
    bool armed = true;
};
