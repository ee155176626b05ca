#pragma once

#include "engine/states/MainTimerStateBase.h"

// The memory game's display of two unmatched cards: after the scheme's time it turns them back once.
class MainTimerStateShowWrongMemoryCards : public MainTimerStateBase
{
public:
    MainTimerStateShowWrongMemoryCards(MainWindowProceedAbstract* owner, int cellId);

    void tick() override;

    int cellId = -1;
    bool armed = true;
};
