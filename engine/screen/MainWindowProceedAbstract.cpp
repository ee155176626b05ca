/*
 * Runs one screen's timer-state machine and carries a classifier answer through to the screen's
 * action. Callers and states never switch state directly: they set requestedState, and the next
 * tick deletes the old state object and builds the new one. Each labelled flash that
 * registerStimulus records becomes a pending epoch; collectEpochs fills these from the host's
 * sample rows and sends them. onClassification hands a valid cell to predictFinished, and the
 * screen's acceptPrediction (often standardAcceptPrediction) requests ShowSelect.
 * classificationPending stops further answers until resume clears it.
 */
#include "engine/screen/MainWindowProceedAbstract.h"

#include "common/config/ProgramConfig.h"
#include "common/eeg/EpochFilling.h"
#include "common/services/CLogger.h"
#include "engine/states/MainTimerStateBeforeBlink.h"
#include "engine/states/MainTimerStateBlink.h"
#include "engine/states/MainTimerStateConnectEeg.h"
#include "engine/states/MainTimerStateFreeze.h"
#include "engine/states/MainTimerStateShowError.h"
#include "engine/states/MainTimerStateShowInfoMessage.h"
#include "engine/states/MainTimerStateShowSelect.h"
#include "engine/states/MainTimerStateWaitDialog.h"
#include "engine/stimulus/StimulusLog.h"

#include <QDebug>

#include <cmath>
#include <limits>

MainWindowProceedAbstract::MainWindowProceedAbstract(ScreenHost* owner)
    : owner(owner)
{
}

MainWindowProceedAbstract::~MainWindowProceedAbstract()
{
    // Both the pending epochs and the current state object belong to this screen.
    deletePendingEpochs();
    delete timerState;
}

// Returns a new object that tick stores in timerState. Blink, ShowError, ShowSelect and
// ShowInfoMessage copy rows and cols, errorText, selectedId or infoText when they are built, so
// set those fields before requesting the state.
MainTimerStateBase* MainWindowProceedAbstract::createState(int state)
{
    switch (state) {
    case STATE_FREEZE:
        return new MainTimerStateFreeze(this);
    case STATE_WAIT_DIALOG:
        return new MainTimerStateWaitDialog(this);
    case STATE_BLINK:
        return new MainTimerStateBlink(this, rows, cols);
    case STATE_SHOW_ERROR:
        return new MainTimerStateShowError(this, errorText);
    case STATE_SHOW_SELECT:
        return new MainTimerStateShowSelect(this, selectedId);
    case STATE_BEFORE_BLINK:
        return new MainTimerStateBeforeBlink(this);
    case STATE_CONNECT_EEG:
        return new MainTimerStateConnectEeg(this);
    case STATE_SHOW_INFO_MESSAGE:
        return new MainTimerStateShowInfoMessage(this, infoText);
    default:
        // The program's own states; one without an object leaves the screen waiting frozen.
        return owner ? owner->createProgramState(this, state) : nullptr;
    }
}

void MainWindowProceedAbstract::tick()
{
    // Requesting the state that is already current builds nothing, so the running state keeps its
    // counters. The old object is deleted before the new one is made, so at most one exists.
    if (requestedState != currentState) {
        delete timerState;
        timerState = nullptr;
        // The pause length is one shared static, so every entry sets it. At 10 ms per tick, chat
        // screens wait about 7 s, the news feed about 30 s and other screens the default. Only the
        // chat and news cases unlight the buttons.
        if (requestedState == STATE_BEFORE_BLINK) {
            bool unflash = true;
            switch (windowId) {
            case WINDOW_CHAT:
            case WINDOW_CHAT_PIE:
            case WINDOW_CHAT_PIE_PREVIEW:
            case WINDOW_CHAT_PIE_SHOW:
                MainTimerStateBeforeBlink::setLength(700);
                break;
            case WINDOW_NEWS_FEED:
                MainTimerStateBeforeBlink::setLength(3000);
                break;
            default:
                MainTimerStateBeforeBlink::setLength(MainTimerStateBeforeBlink::DefaultLength);
                unflash = false;
                break;
            }
            if (unflash && owner)
                owner->unFlashAllBtns();
        }
        timerState = createState(requestedState);
        currentState = requestedState;
    }
    // Null when the host has no object for a program state; the screen then just idles.
    if (timerState)
        timerState->tick();
}

bool MainWindowProceedAbstract::isSelectable(int id)
{
    // Only cells of this screen: a negative id from the network is no cell at all.
    if (id < 0 || id >= buttonCount || !owner)
        return false;
    // While a dialog is shown, no cell can be chosen.
    if (owner->dialogIsDisplayed())
        return false;
    return owner->buttonIsEnabled(id);
}

void MainWindowProceedAbstract::onClassification(QMap<int, int> result)
{
    // Once an answer has been accepted, later answers are dropped until resume clears the flag.
    if (classificationPending)
        return;

    bool chosen = false;
    int choice = 0;
    // The map iterates keys in ascending order. A PauseAnswer value anywhere ends the scan;
    // otherwise the value of the last in-range key wins. For example, {0:5, 3:7} with ten cells
    // gives choice 7.
    for (auto it = result.cbegin(); it != result.cend(); ++it) {
        // On the blocked screen a pause answer is handled as cell 1 of that screen's
        // acceptPrediction; on any other screen it opens the blocked screen.
        if (it.value() == PauseAnswer) {
            if (windowId == WINDOW_BLOCKED) {
                classificationPending = true;
                predictFinished(1);
            } else if (owner) {
                owner->showWindow(WINDOW_BLOCKED);
            }
            return;
        }
        if (it.key() >= 0 && it.key() < buttonCount) {
            chosen = true;
            choice = it.value();
        }
    }

    // Only a cell of this screen is a choice: an answer naming none (no key in range, or a
    // value outside the cells, such as -1) leaves the next answer open and flashing goes on.
    if (!chosen || choice < 0 || choice >= buttonCount) {
        if (CLogger* logger = owner ? owner->logger() : nullptr)
            CLogger::Warning(logger, "Ответ классификатора без выбора ячейки в окне #%i (ключей: %i)\n",
                             windowId, int(result.size()));
        return;
    }
    // The flag is set before predictFinished, so answers that arrive while the choice is being
    // handled are ignored.
    classificationPending = true;
    predictFinished(choice);
}

void MainWindowProceedAbstract::predictFinished(int id)
{
    qDebug() << "MainWindowProceedAbstract::predictFinished" << id;
    // The dialog is hidden only when the screen accepts the id.
    if (acceptPrediction(id) && owner)
        owner->hideDialog();
}

bool MainWindowProceedAbstract::standardAcceptPrediction(int id)
{
    if (isSelectable(id)) {
        // During the WaitDialog countdown a selectable cell is still refused.
        if (owner && currentState != STATE_WAIT_DIALOG) {
            owner->unFlashAllBtns();
            owner->showBtn(id);
            selectedId = id;
            requestedState = STATE_SHOW_SELECT;
            return true;
        }
        return false;
    }
    // While flashing, a refused id puts the request back to blinking, undoing any other request,
    // and resume unlocks the next answer. For id -1 the lock stays as it is.
    if (currentState == STATE_BLINK) {
        requestedState = STATE_BLINK;
        if (id != -1)
            resume();
    }
    return false;
}

void MainWindowProceedAbstract::resume()
{
    if (owner)
        owner->updateUnreadNotification();
    // Clears the answer lock and tells the classifier link to reset.
    classificationPending = false;
    if (owner)
        owner->sendResetPacket();
}

void MainWindowProceedAbstract::registerStimulus(const QList<int>& ids, int code)
{
    if (!owner)
        return;

    QList<int> kept;
    kept.reserve(ids.size());
    for (int id : ids) {
        // Only ids at or above buttonCount are dropped.
        if (id < buttonCount)
            kept.append(id);
    }

    const qint64 now = owner->currentEegTime();
    if (code == StimulusLogRecord::LabelledFlash) {
        // The epoch is owned by pendingEpochs until collectEpochs or deletePendingEpochs deals
        // with it.
        auto* epoch = new StimulusEpoch;
        epoch->flashTime = now;
        epoch->stimulusIds = kept;
        epoch->windowId = quint8(windowId);
        pendingEpochs.append(epoch);
    }

    StimulusLog& log = owner->stimulusLog();
    // Held records are flushed before appending once there are more than MaxHeldRecords.
    if (log.count() > StimulusLog::MaxHeldRecords)
        log.flush();

    StimulusLogRecord record;
    record.windowId = windowId;
    record.time = now;
    // A labelled flash is logged as a plain Flash. Flash and Selection records get a leading 0
    // before the cell ids, so selecting cell 4 logs the values [0, 4].
    record.type = code == StimulusLogRecord::LabelledFlash ? int(StimulusLogRecord::Flash) : code;
    if (code == StimulusLogRecord::LabelledFlash || code == StimulusLogRecord::Selection)
        record.values.append(0);
    record.values += kept;
    log.append(record);
}

void MainWindowProceedAbstract::collectEpochs(SampleRowSpan newRows)
{
    if (!owner)
        return;
    // The last flag tells FillEpochs whether EEG emulation is on. Each epoch that is filled goes
    // to the host through the callback.
    FillEpochs(pendingEpochs, owner->samples(), newRows, owner->epochLength(), owner->GetConfig().m_EegEmulator != 0,
               [this](StimulusEpoch* epoch) { owner->sendEegBlock(epoch); });
}

void MainWindowProceedAbstract::deletePendingEpochs()
{
    for (int i = pendingEpochs.size() - 1; i >= 0; --i)
        delete pendingEpochs.at(i);
    pendingEpochs.clear();
}

void MainWindowProceedAbstract::restartFlashing()
{
    // Drops the epochs of the last run so they are never sent, clears the error, and starts again
    // from the countdown.
    flashCycleMs = 0;
    readyToFlash = 1;
    deletePendingEpochs();
    errorText.clear();
    requestedState = STATE_WAIT_DIALOG;
}
