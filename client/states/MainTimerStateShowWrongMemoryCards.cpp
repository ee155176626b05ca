/*
 * Waits, tick by tick, until less than a second of the scheme's second-card time is left. Then it
 * clears every marked button once and passes the stored cell to the owner as a selection, logging
 * it as a selection stimulus; armed keeps this from happening again.
 */
#include "client/states/MainTimerStateShowWrongMemoryCards.h"

#include "common/config/WorkScheme.h"
#include "engine/screen/MainWindowProceedAbstract.h"
#include "engine/stimulus/StimulusLogRecord.h"

MainTimerStateShowWrongMemoryCards::MainTimerStateShowWrongMemoryCards(MainWindowProceedAbstract* owner, int cellId)
    : MainTimerStateBase(owner)
    , cellId(cellId)
{
}

void MainTimerStateShowWrongMemoryCards::tick()
{
    ScreenHost* h = host();
    if (!h || !armed || h->currentScheme().m_MemorySecondCardTime - elapsedSeconds() >= 1)
        return;
    armed = false;
    h->unMarkAllBtns();
    owner->onSelected(cellId);
    owner->registerStimulus({cellId}, StimulusLogRecord::Selection);
}
