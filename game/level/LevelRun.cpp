/*
 * Runs one training level as a state machine that the host ticks: a countdown or rest, the target
 * shown, a pause, the flashes, then the wait for the classifier's results, with Message as the
 * stop state. start() resets the run and builds the first flash queue. tick() dispatches on
 * m_State, and flashingStep() takes one queued item per flash onset, rebuilds the queue for each
 * new target and decides when to rest. Each timed state begins with restartState(), because
 * seconds() counts from m_StateStartMs.
 */
#include "game/level/LevelRun.h"

#include "common/services/CLogger.h"
#include "engine/stimulus/StimulusLogRecord.h"
#include "engine/stimulus/StimulusOrderGenerators.h"

#include <QCoreApplication>

#include <cmath>

namespace {
// Translates under the main window's context, so the level's texts share that window's translation
// entries.
QString tr(const char* text)
{
    return QCoreApplication::translate("MainWindow", text);
}
} // namespace

LevelRun::LevelRun(LevelRunHost* host, CLogger* logger)
    : m_Host(host)
    , m_Logger(logger)
{
}

// Only clamps: flashTicks 0 becomes 5 and letters 80 becomes 50, while rows, cols, countdown and
// restTime pass through as given.
LevelParams LevelRun::sane(LevelParams params)
{
    params.flashTicks = qMax(params.flashTicks, MinFlashTicks);
    params.pauseTicks = qMax(params.pauseTicks, 0);
    params.letters = qMin(params.letters, MaxLettersOrCycles);
    params.cycles = qMin(params.cycles, MaxLettersOrCycles);
    return params;
}

// Example: a state started at 1999 ms already reads 1 second at 2001 ms, so the first counted
// second can be almost empty.
qint64 LevelRun::seconds() const
{
    // Like QTime::secsTo (the milliseconds of each time dropped first), on the monotonic clock.
    return m_Host->steadyMs() / 1000 - m_StateStartMs / 1000;
}

void LevelRun::restartState()
{
    m_StateStartMs = m_Host->steadyMs();
}

void LevelRun::start(const LevelParams& params, const QList<int>& targets, bool classifierAnswered)
{
    m_Params = sane(params);
    m_Active = true;
    m_ResultsRequested = false;
    m_Message.clear();
    m_PendingRest = 0;
    // A rest comes after every third of the letters, rounded up: 10 letters give a rest every 4
    // target changes, 3 letters after each one.
    m_RestReload = int(std::ceil(double(m_Params.letters) / 3.0));
    m_RestCountdown = m_RestReload;
    m_Targets = targets;
    m_CurrentTarget = -1;
    // Pairs an interrupted level left belong to another target, maybe another matrix.
    m_Queue.clear();
    buildQueue();
    m_ClassifierAnswered = classifierAnswered;
    m_Host->setProgress(0);
    restartState();
    m_State = Countdown;
}

void LevelRun::buildQueue()
{
    // Type 0 flashes rows and columns as (row, column) pairs; any other type flashes single cells,
    // stored as (-1, cell).
    if (m_Params.keyboardType == 0) {
        MakeRowColumnOrder(m_Queue, m_Params.rows, m_Params.cols, m_Params.cycles, 0, m_LastFlashed.first,
                           m_LastFlashed.second);
        return;
    }
    QList<int> cells;
    MakeSingleCellOrder(cells, m_Params.rows, m_Params.cols, m_Params.cycles, m_LastFlashed.second);
    // The single-cell generator fills its own list, so the queue must be emptied here before the
    // pairs are appended.
    m_Queue.clear();
    for (int cell : cells)
        m_Queue.append(qMakePair(-1, cell));
}

void LevelRun::tick()
{
    if (!m_Active)
        return;
    switch (m_State) {
    case Countdown: {
        // A pending rest takes the place of the level's countdown. With countdown 6 the dialog
        // counts 6 down to 1, and the countdown ends once 6 seconds are counted.
        const int base = m_PendingRest > 0 ? m_PendingRest : m_Params.countdown;
        const qint64 remaining = base - seconds();
        if (remaining >= 1) {
            m_Host->showDialog(m_PendingRest > 0 ? tr("ОТДОХНИТЕ! СТАРТ ЧЕРЕЗ %i").replace("%i", QString::number(remaining))
                                                 : tr("СТАРТ ЧЕРЕЗ %i").replace("%i", QString::number(remaining)));
        } else {
            endCountdown();
        }
        break;
    }
    case ShowTarget:
        // The target stays lit for ShowTargetSeconds and is redrawn every tick; afterwards all
        // cells go dark and the pause is timed from now.
        if (seconds() < ShowTargetSeconds) {
            if (m_CurrentTarget >= 0)
                m_Host->showBtn(m_CurrentTarget);
        } else {
            m_Host->unFlashAllBtns();
            restartState();
            m_State = Pause;
        }
        break;
    case Pause:
        if (seconds() >= PauseSeconds) {
            m_State = Flashing;
            // Every entry into flashing starts a new run of onsets at its first tick.
            m_Flashes.restart();
        }
        break;
    case Flashing:
        flashingStep();
        break;
    case WaitResults:
        // Results are requested only once the screen has sent every flash's EEG; the switch to
        // Message keeps the request from repeating on later ticks.
        if (m_Host->epochsPending())
            break;
        if (m_Logger)
            CLogger::Info(m_Logger, "Ожидание результатов калибровки...\n");
        m_Host->requestResults();
        m_ResultsRequested = true;
        setMessage(tr("Жду результатов калибровки..."));
        break;
    case Message:
        m_Host->showDialog(m_Message);
        break;
    }
}

void LevelRun::endCountdown()
{
    restartState();
    m_Host->hideDialog();
    m_State = ShowTarget;
    if (!m_Targets.isEmpty()) {
        // After a rest the current target was already taken in flashingStep, so only its marker is
        // pushed again.
        if (m_PendingRest == 0)
            m_CurrentTarget = m_Targets.takeFirst();
        m_Host->pushFlashMarker({m_CurrentTarget}, StimulusLogRecord::Target);
    }
    m_PendingRest = 0;
}

void LevelRun::setMessage(const QString& text)
{
    m_Message = text;
    m_State = Message;
}

void LevelRun::flashingStep()
{
    // No flash runs while a rest is pending; the rest's countdown has to end first.
    if (m_PendingRest > 0)
        return;
    switch (m_Host->link()) {
    case LevelRunHost::Link::Ok:
        break;
    case LevelRunHost::Link::NoServer:
        if (m_Logger)
            CLogger::Warning(m_Logger, "Отсутствует связь с сервером!\n");
        setMessage(tr("Отсутствует связь с сервером!"));
        return;
    case LevelRunHost::Link::BadLogin:
        if (m_Logger)
            CLogger::Warning(m_Logger, "Неверный логин/пароль для связи с сервером!\n");
        setMessage(tr("Неверный логин/пароль для связи с сервером!"));
        return;
    }
    if (!m_ClassifierAnswered) {
        if (m_Logger)
            CLogger::Warning(m_Logger, "Не получен ответ классификатора!\n");
        setMessage(tr("Не получен ответ классификатора!"));
        return;
    }
    // A flash is lit from its onset tick to the flash time's tick; one comes every flash and
    // pause time (10 ms ticks).
    m_Flashes.setTiming(10 * qint64(m_Params.flashTicks - 1), 10 * qint64(m_Params.flashTicks + m_Params.pauseTicks));
    // With the default 20 flash and 12 pause ticks the timeline gets 190 ms lit in a 320 ms
    // period. An onset clears the last flash, then lights the next queued item or, once the queue
    // is empty, moves on to the next target or to the results wait.
    switch (m_Flashes.step(m_Host->tickDueMs())) {
    case FlashTimeline::Lit:
        return;
    case FlashTimeline::Dark:
        m_Host->unFlashAllBtns();
        return;
    case FlashTimeline::Onset:
        break;
    }
    m_Host->unFlashAllBtns();
    if (!m_Queue.isEmpty()) {
        m_LastFlashed = m_Queue.takeFirst();
        QList<int> cells;
        if (m_Params.keyboardType == 0)
            RowColumnToCells(m_LastFlashed.first, m_LastFlashed.second, m_Params.rows, m_Params.cols, cells);
        else
            cells.append(m_LastFlashed.second);
        m_Host->flashBtn(cells);
        m_Host->swapVsync();
        m_Host->pushFlashMarker(cells, StimulusLogRecord::LabelledFlash);
        return;
    }
    if (m_Targets.isEmpty()) {
        m_Host->setProgress(100);
        m_State = WaitResults;
        return;
    }
    buildQueue();
    m_CurrentTarget = m_Targets.takeFirst();
    m_Host->pushFlashMarker({m_CurrentTarget}, StimulusLogRecord::Target);
    m_State = ShowTarget;
    restartState();
    m_Flashes.restart();
    const int letters = qMax(1, m_Params.letters);
    // Example: 10 letters with 8 targets left after this take give 10 * (10 - 8 - 1) = 10 percent;
    // with 3 letters the integer division stops at 66 until the final 100.
    m_Host->setProgress((100 / letters) * (letters - m_Targets.size() - 1));
    --m_RestCountdown;
    // A restTime of 0 turns rests off; otherwise the countdown runs the rest and endCountdown then
    // shows this same target again.
    if (m_RestCountdown == 0 && m_Params.restTime != 0) {
        m_RestCountdown = m_RestReload;
        m_PendingRest = m_Params.restTime;
        m_State = Countdown;
        restartState();
    }
}

void LevelRun::stopWithMessage(const QString& text)
{
    if (!m_Active)
        return;
    setMessage(text);
}

void LevelRun::resumeAfterPause()
{
    if (!m_Active)
        return;
    if (m_ResultsRequested) {
        setMessage(tr("Жду результатов калибровки..."));
        return;
    }
    // The state start stays: the pause is usually long over and the flashing goes on at once.
    m_State = Pause;
}

void LevelRun::resumeAtTarget()
{
    if (!m_Active)
        return;
    if (m_ResultsRequested) {
        setMessage(tr("Жду результатов калибровки..."));
        return;
    }
    m_State = ShowTarget;
    restartState();
    m_Host->hideDialog();
    if (!m_Targets.isEmpty())
        m_Host->pushFlashMarker({m_CurrentTarget}, StimulusLogRecord::Target);
}

bool LevelRun::shortenRest()
{
    // A rest is pending only during the countdown. Setting it to 1 ends the countdown at the first
    // tick that counts at least one second.
    if (!m_Active || m_PendingRest < 2)
        return false;
    if (m_Logger)
        CLogger::Info(m_Logger, "Принудительный сброс таймера отдыха\n");
    m_PendingRest = 1;
    return true;
}
