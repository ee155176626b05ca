#pragma once

#include "client/screens/ClientScreenProceed.h"

class ClientScreenServices;

// Controller of the pause screen (window 18): the patient rests until the unlock cell is
// chosen twice in a row, then the screen shown before comes back. Created by the main window
// on the first pause and kept for the run; the window sets the return window before each showing.
class BlockedWindowProceed : public ClientScreenProceed
{
public:
    BlockedWindowProceed(ScreenHost* host, ClientScreenServices* services);
    ~BlockedWindowProceed() override = default;

    bool acceptPrediction(int id) override;
    void onSelected(int id) override;
    void init() override;

    // The captions and instruction of the first step, or of the confirmation.
    void setTexts(bool firstStep);

    // The window to go back to; -1 for the start screen.
    int returnWindow = -1;
    bool unlockStep = false;
};
