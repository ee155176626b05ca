/*
 * Drives the flashing of the cell matrix. Each tick adds the host's tick length to the owner's
 * cycle counter. During the show part of a cycle it flashes one group of cells, then clears them
 * for the pause. Groups come from checkerboard halves when group flashing is on; otherwise they
 * are single cells or a row and column pair, taken from an order that is remade when used up. Each
 * flash swaps the v-sync surface and registers the stimulus with the owner.
 */
#include "client/engine/states/MainTimerStateBlink.h"

#include "client/engine/MainWindowProceedAbstract.h"
#include "common/config/WorkScheme.h"

MainTimerStateBlink::MainTimerStateBlink(MainWindowProceedAbstract* owner, int rows, int cols)
    : MainTimerStateBase(owner)
    , rows(rows)
    , cols(cols)
    , sinceStart(startTime)
{
    if (!owner)
        return;
    // Halves are built only for group flashing with a positive count; otherwise they stay empty
    // and nextCells uses the single-cell or row/column branch.
    if (owner->groupFlash && owner->cellsPerFlash() > 0)
        MakeCheckerboardHalves(halfA, halfB, rows, cols);
    // The constructor starts flashing at once, so the owner is told and resumed as soon as the
    // state exists.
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
        // Milliseconds since this state was made, clamped to int, feed the choice of the group.
        const qint64 now = host()->steadyMs() - sinceStart;
        PickGroupFromHalves(halfA, halfB, ids, owner->cellsPerFlash(), int(qMin<qint64>(now, INT_MAX)));
    } else if (owner->singleCell) {
        // When the order is used up it is remade, with the last cell flashed passed in.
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

void MainTimerStateBlink::tick()
{
    ScreenHost* h = host();
    if (!h || !h->checkReadyToFlash())
        return;

    if (owner->windowId == WINDOW_MEMORY_GAME_RESULT) {
        // On the memory game result window, once the scheme's goal time minus the elapsed seconds
        // drops below one, the window is left once; clearing autoExitArmed stops a second switch.
        if (h->currentScheme().m_MemoryGoalsTime - elapsedSeconds() < 1 && autoExitArmed) {
            autoExitArmed = false;
            h->showWindow(h->memoryMode() ? WINDOW_MEMORY_GAME_START : WINDOW_MAIN);
            return;
        }
    }

    owner->flashCycleMs += h->tickMs();

    const WorkScheme scheme = h->currentScheme();
    // The scheme's times count 10 ms units and compare as unsigned, as the timing always did.
    const quint32 cycle = quint32(owner->flashCycleMs);
    const quint32 flashMs = 10u * quint32(scheme.m_ShowStimulTime);
    const quint32 pause = quint32(scheme.m_HideStimulTime);
    // Example: show 20 and hide 30 give flashMs 200 and cycleMs 500; cells may flash while the
    // counter is at most 200, are cleared from 201 to 500, and the counter restarts once it passes
    // 500.
    const quint32 cycleMs = 10u * (quint32(scheme.m_ShowStimulTime) + pause);

    // An empty matrix never flashes and is treated as the hide phase.
    if (cycle > flashMs || rows < 1 || cols < 1) {
        if (pause != 0 && cycle > cycleMs) {
            owner->flashCycleMs = 0;
        } else {
            h->unFlashAllBtns();
            owner->readyToFlash = 1;
            // With no pause the counter restarts as soon as the show time is over.
            if (pause == 0)
                owner->flashCycleMs = 0;
        }
        return;
    }

    // After a flash readyToFlash stays 0 until the hide phase sets it, so only one group flashes
    // per cycle.
    if (owner->readyToFlash == 0)
        return;

    h->unFlashAllBtns();
    const QList<int> ids = nextCells();
    h->flashBtn(ids);
    owner->readyToFlash = 0;
    h->swapVsync();
    owner->registerStimulus(ids, 2);
}
