#pragma once

#include "engine/screen/MainWindowProceedAbstract.h"
#include "game/GameLevelRecord.h"

class GameScreenServices;

// The level screen (window 14): fills and styles the stage's matrix (animals, a letter grid or
// the chat keyboard). The main window runs the level itself; this screen refuses every choice.
class GameLevelWindowProceed : public MainWindowProceedAbstract
{
public:
    GameLevelWindowProceed(ScreenHost* host, GameScreenServices* services);

    bool acceptPrediction(int id) override;
    void onSelected(int id) override;
    void init() override;

    int levelIndex() const { return m_LevelIndex; }
    const GameLevelRecord& levelRecord() const { return m_Level; }

private:
    GameScreenServices* m_Services = nullptr;
    int m_LevelIndex = -1;
    GameLevelRecord m_Level;
};
