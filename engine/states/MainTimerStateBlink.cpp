#include "engine/states/MainTimerStateBlink.h"

#include "common/config/WorkScheme.h"
#include "engine/screen/MainWindowProceedAbstract.h"

MainTimerStateBlink::MainTimerStateBlink(MainWindowProceedAbstract* owner, int rows, int cols)
    : MainTimerStateBase(owner)
    , rows(rows)
    , cols(cols)
    , sinceStart(startTime)
{
    if (!owner)
        return;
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
    owner->readyToFlash = 1;
}

void MainTimerStateBlink::tick()
{
    ScreenHost* h = host();
    if (!h || !h->checkReadyToFlash())
        return;

    if (owner->windowId == WINDOW_MEMORY_GAME_RESULT) {
        if (h->currentScheme().m_MemoryGoalsTime - elapsedSeconds() < 1 && autoExitArmed) {
            autoExitArmed = false;
            h->showWindow(h->memoryMode() ? WINDOW_MEMORY_GAME_START : WINDOW_MAIN);
            return;
        }
    }

    const WorkScheme scheme = h->currentScheme();
    // The scheme's times count 10 ms units.
    const qint64 flashMs = 10 * qint64(qMax(0, scheme.m_ShowStimulTime));
    const qint64 cycleMs = 10 * (qint64(qMax(0, scheme.m_ShowStimulTime)) + qMax(0, scheme.m_HideStimulTime) + 1);

    if (flashMs == 0 || rows < 1 || cols < 1) {
        owner->flashCycleMs = 0;
        darken();
        return;
    }

    // Transitions are timed by when this tick was due, not when it came: a late tick still
    // makes the transitions due by then, and the ones after it keep their times.
    const qint64 now = h->tickDueMs();
    if (onsetMs >= 0) {
        owner->flashCycleMs = int(qMin<qint64>(now - onsetMs, INT_MAX));
        if (now < firstOnsetMs + (onsetIndex + 1) * cycleMs) {
            // Lit until the flash's end is due (the cells stay lit meanwhile), then dark.
            if (now >= onsetMs + flashMs)
                darken();
            return;
        }
        // The onset due last; onsets whose time passed during a stall are not made up.
        onsetIndex = qMax(onsetIndex + 1, (now - firstOnsetMs) / cycleMs);
    } else {
        // Cells an earlier run left lit go dark first; the run starts at the next step.
        if (owner->readyToFlash == 0) {
            darken();
            return;
        }
        firstOnsetMs = now;
        onsetIndex = 0;
    }
    onsetMs = firstOnsetMs + onsetIndex * cycleMs;
    owner->flashCycleMs = int(now - onsetMs);

    h->unFlashAllBtns();
    const QList<int> ids = nextCells();
    h->flashBtn(ids);
    owner->readyToFlash = 0;
    h->swapVsync();
    owner->registerStimulus(ids, 2);
}
