/*
 * Waits three whole seconds, then calls the screen's onSelected for the cell once and logs it as a
 * Selection stimulus.
 */
#include "engine/states/MainTimerStateShowSelect.h"

#include "engine/screen/MainWindowProceedAbstract.h"
#include "engine/stimulus/StimulusLogRecord.h"

namespace {
const qint64 ShowSeconds = 3;
}

MainTimerStateShowSelect::MainTimerStateShowSelect(MainWindowProceedAbstract* owner, int cellId)
    : MainTimerStateBase(owner)
    , cellId(cellId)
{
}

void MainTimerStateShowSelect::tick()
{
    ScreenHost* h = host();
    // At 2 s elapsed, 3 - 2 = 1 still waits; the action runs at 3 s. The armed flag keeps it to a
    // single run.
    if (!h || !armed || ShowSeconds - elapsedSeconds() >= 1)
        return;
    armed = false;
    h->unMarkAllBtns();
    owner->onSelected(cellId);
    owner->registerStimulus({cellId}, StimulusLogRecord::Selection);
}
