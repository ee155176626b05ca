#pragma once

#include "engine/screen/MainWindowProceedAbstract.h"

class GameScreenServices;

// The game's start screen (window 13): CONTINUE, START OVER and EXIT under the next stage's
// instruction. Nothing flashes on it; its buttons are chosen by a click (or a classifier answer,
// through the same filter). Created by the game's main window on its first show, kept for the run.
class GameMainWindowProceed : public MainWindowProceedAbstract
{
public:
    enum Button { Continue = 0, StartOver = 1, Exit = 2 };

    GameMainWindowProceed(ScreenHost* host, GameScreenServices* services);

    void init() override;
    bool acceptPrediction(int id) override;
    void onSelected(int id) override;
    // Sends the leaving event and closes the main window.
    void exitByButton();

private:
    GameScreenServices* m_Services = nullptr;
};
