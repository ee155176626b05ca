/*
 * Runs one flashing run. Each tick checks readiness, works out the flash and cycle lengths from
 * the scheme, and asks the FlashTimeline which step the due time falls on. A Dark step unlights
 * the cells; an Onset step lights the next cells, swaps the frame and registers the flash. The
 * cells come from checkerboard halves in group mode, from a single-cell queue, or from row and
 * column pairs, and each queue is rebuilt only when it runs empty.
 */
#include "engine/states/MainTimerStateBlink.h"

#include "common/config/WorkScheme.h"
#include "engine/screen/MainWindowProceedAbstract.h"
#include "engine/stimulus/StimulusLogRecord.h"

MainTimerStateBlink::MainTimerStateBlink(MainWindowProceedAbstract* owner, int rows, int cols)
    : MainTimerStateBase(owner)
    , rows(rows)
    , cols(cols)
    , sinceStart(startTime)
{
    if (!owner)
        return;
    // The halves are built only in group mode with a positive group size; nextCells uses them only
    // when both halves are non-empty.
    if (owner->groupFlash && owner->cellsPerFlash() > 0)
        MakeCheckerboardHalves(halfA, halfB, rows, cols);
    MainTimerStateBlink::restart();
}

void MainTimerStateBlink::restart()
{
    if (!owner)
        return;
    owner->onFlashingStarted();
    owner->resume();
}

QList<int> MainTimerStateBlink::nextCells()
{
    QList<int> ids;
    if (!halfA.isEmpty() && !halfB.isEmpty()) {
        const qint64 now = host()->steadyMs() - sinceStart;
        // Group mode passes the milliseconds since construction, capped at INT_MAX.
        PickGroupFromHalves(halfA, halfB, ids, owner->cellsPerFlash(), int(qMin<qint64>(now, INT_MAX)));
    } else if (owner->singleCell) {
        if (singleQueue.isEmpty())
            MakeSingleCellOrder(singleQueue, rows, cols, 1, lastCell);
        if (!singleQueue.isEmpty()) {
            lastCell = singleQueue.takeFirst();
            ids.append(lastCell);
        }
    } else {
        if (rowColQueue.isEmpty())
            MakeRowColumnOrder(rowColQueue, rows, cols, 1, avoidCell, lastRow, lastCol);
        if (!rowColQueue.isEmpty()) {
            const RowColumnPair pair = rowColQueue.takeFirst();
            lastRow = pair.first;
            lastCol = pair.second;
            RowColumnToCells(lastRow, lastCol, rows, cols, ids);
        }
    }
    return ids;
}

void MainTimerStateBlink::darken()
{
    host()->unFlashAllBtns();
    // A value of 1 records that no cells are lit.
    owner->readyToFlash = 1;
}

void MainTimerStateBlink::tick()
{
    ScreenHost* h = host();
    if (!h || !h->checkReadyToFlash())
        return;

    if (owner->windowId == WINDOW_MEMORY_GAME_RESULT) {
        // On the memory-game result screen, once the goals time has passed, the screen leaves
        // once: to the memory start screen in memory mode, otherwise to the main screen.
        if (h->currentScheme().m_MemoryGoalsTime - elapsedSeconds() < 1 && autoExitArmed) {
            autoExitArmed = false;
            h->showWindow(h->memoryMode() ? WINDOW_MEMORY_GAME_START : WINDOW_MAIN);
            return;
        }
    }

    const WorkScheme scheme = h->currentScheme();
    // The scheme's times count 10 ms units.
    const qint64 flashMs = 10 * qint64(qMax(0, scheme.m_ShowStimulTime));
    // Negative times count as 0. Show 10 and hide 20 give a 100 ms flash in a 310 ms cycle.
    const qint64 cycleMs = 10 * (qint64(qMax(0, scheme.m_ShowStimulTime)) + qMax(0, scheme.m_HideStimulTime) + 1);
    // Without a matrix, or with a zero show time, the timeline gets a flash length of 0.
    const bool flashes = rows >= 1 && cols >= 1 && flashMs > 0;
    timeline.setTiming(flashes ? flashMs : 0, cycleMs);

    // Cells an earlier run left lit go dark first; the run starts at the next step.
    if (flashes && !timeline.running() && owner->readyToFlash == 0) {
        darken();
        return;
    }
    // Transitions are timed by when this tick was due, not when it came.
    const qint64 now = h->tickDueMs();
    const FlashTimeline::Step step = timeline.step(now);
    owner->flashCycleMs = int(qMin<qint64>(timeline.sinceOnsetMs(now), INT_MAX));
    if (step == FlashTimeline::Dark)
        darken();
    if (step != FlashTimeline::Onset)
        return;

    // The flash is registered after swapVsync, so its EEG time is read after the frame that shows
    // it.
    h->unFlashAllBtns();
    const QList<int> ids = nextCells();
    h->flashBtn(ids);
    owner->readyToFlash = 0;
    h->swapVsync();
    owner->registerStimulus(ids, StimulusLogRecord::LabelledFlash);
}
