#pragma once

#include "engine/states/MainTimerStateBase.h"

// The countdown before flashing: shows "СТАРТ ЧЕРЕЗ %i" and enters flashing when it runs out.
class MainTimerStateWaitDialog : public MainTimerStateBase
{
public:
    explicit MainTimerStateWaitDialog(MainWindowProceedAbstract* owner);

    void tick() override;
};
