#pragma once

#include "game/GameLevelRecord.h"

#include <QVector>

class WorkScheme;

// The game's six stages: five played ones and the final one that sends the patient on to the
// real calibration. Built once at start-up from the work scheme current then.
namespace GameLevelTable {

constexpr int StageCount = 6;
// The stage index at which every played stage has been passed.
constexpr int FinalIndex = StageCount - 1;

// The six records in stage order; the instructions translated in the main window's context.
QVector<GameLevelRecord> build(const WorkScheme& scheme);

} // namespace GameLevelTable
