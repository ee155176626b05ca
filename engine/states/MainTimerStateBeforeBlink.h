#pragma once

#include "engine/states/MainTimerStateBase.h"

// A pause of a fixed number of ticks before flashing; the length is shared by all screens and
// set by a screen each time it enters this state.
class MainTimerStateBeforeBlink : public MainTimerStateBase
{
public:
    static constexpr int DefaultLength = 230;

    explicit MainTimerStateBeforeBlink(MainWindowProceedAbstract* owner);

    void tick() override;

    static int length();
    static void setLength(int ticks);

    int count = 0;
};
