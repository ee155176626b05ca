#pragma once

#include "engine/states/MainTimerStateBase.h"
#include "engine/stimulus/StimulusOrderGenerators.h"
#include "engine/timing/FlashTimeline.h"

#include <QList>

// The flashing itself: lights a group of cells for the scheme's flash time, keeps them dark
// for its pause time, and registers every flash as a stimulus, in one of the three orders.
// The onsets of one run keep to a fixed timeline on the monotonic clock: a late tick delays
// only the transition it falls on, never the onsets after it.
class MainTimerStateBlink : public MainTimerStateBase
{
public:
    MainTimerStateBlink(MainWindowProceedAbstract* owner, int rows, int cols);

    void tick() override;
    // Every entry into flashing starts the screen's flashing and unlocks the next answer.
    void restart() override;

    QList<int> singleQueue;
    int lastCell = -1;
    QList<RowColumnPair> rowColQueue;
    QList<CellFlashRecord> halfA;
    QList<CellFlashRecord> halfB;
    int lastRow = -1;
    int lastCol = -1;
    int avoidCell = 0;
    int rows = 0;
    int cols = 0;
    // Monotonic milliseconds at construction: the time base of the group mode's flash times.
    qint64 sinceStart = 0;
    bool autoExitArmed = true;
    // The run's onsets, one cycle apart.
    FlashTimeline timeline;

private:
    QList<int> nextCells();
    void darken();
};
