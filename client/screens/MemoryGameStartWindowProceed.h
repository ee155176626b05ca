#pragma once

#include "client/screens/StartWindowProceed.h"

// Controller of the memory game's start screen (window 23), the first screen of a client
// started with "-memory": the start cell opens the board, the alarm cell alerts the carers.
// It accepts a choice by the start screen's readiness rule. Created once by the main window.
class MemoryGameStartWindowProceed : public StartWindowProceed
{
public:
    MemoryGameStartWindowProceed(ScreenHost* host, ClientScreenServices* services);
    ~MemoryGameStartWindowProceed() override = default;

    void onSelected(int id) override;
    void init() override;
};
