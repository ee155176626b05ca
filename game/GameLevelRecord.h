#pragma once

#include <QString>

// One stage of the training game: its matrix, the two classifier scores that pass it and the
// instruction the start screen shows while it is next. The main window holds the six stages.
struct GameLevelRecord
{
    GameLevelRecord() = default;
    GameLevelRecord(int level, int rows, int cols, int thrCL0, int thrCL1, const QString& instruction)
        : level(level)
        , rows(rows)
        , cols(cols)
        , thrCL0(thrCL0)
        , thrCL1(thrCL1)
        , instruction(instruction)
    {
    }

    // 1..6; the game itself counts the stages 0..5.
    int level = 1;
    int rows = 4;
    int cols = 4;
    int thrCL0 = 100;
    int thrCL1 = 100;
    QString instruction;
};
