#pragma once

#include "engine/states/MainTimerStateBase.h"

// Keeps the screen still until someone requests another state.
class MainTimerStateFreeze : public MainTimerStateBase
{
public:
    explicit MainTimerStateFreeze(MainWindowProceedAbstract* owner);

    void tick() override;
};
