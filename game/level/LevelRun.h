#pragma once

#include "engine/timing/FlashTimeline.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

class CLogger;

// What a level needs of the window that shows it: the level screen's QML calls, the flash and
// target markers (epochs and the stimulus log), the classifier's results request and the state
// of the server link. The game's main window implements it; tests record the calls.
class LevelRunHost
{
public:
    enum class Link { Ok, NoServer, BadLogin };

    virtual ~LevelRunHost() = default;
    virtual qint64 steadyMs() = 0;
    // When the main tick now running was due, on steadyMs's clock; the flashes keep to the
    // timeline of those due times. A host whose ticks are never late: now.
    virtual qint64 tickDueMs() { return steadyMs(); }
    virtual void showDialog(const QString& text) = 0;
    virtual void hideDialog() = 0;
    virtual void showBtn(int id) = 0;
    virtual void flashBtn(const QList<int>& ids) = 0;
    virtual void unFlashAllBtns() = 0;
    virtual void swapVsync() = 0;
    virtual void setProgress(int percents) = 0;
    // Code 2 a flash of these cells, code 1 the target shown.
    virtual void pushFlashMarker(const QList<int>& ids, int code) = 0;
    // The level screen still holds flashes whose EEG has not been sent (or there is no screen).
    virtual bool epochsPending() = 0;
    // Asks the classifier for the level's scores (and tells the server).
    virtual void requestResults() = 0;
    virtual Link link() = 0;
};

// One level's timing, taken from the stage's row of the work scheme.
struct LevelParams
{
    int rows = 4;
    int cols = 4;
    int flashTicks = 20;
    int pauseTicks = 12;
    int letters = 10;
    int cycles = 5;
    int keyboardType = 0;
    // Seconds.
    int countdown = 6;
    int restTime = 15;
};

// The run of one training level on the level screen: countdown, each target shown 4 s, a 2 s
// pause, its row/column (or single-cell) flashes, rests, the progress bar and the results
// request. The main window ticks it every 10 ms while the level screen is current. Seconds are
// whole seconds of the monotonic clock (a level across midnight goes on); the flashes keep to
// the timeline of the main tick's due times. One object lives as long as the window: the ready
// flag and the last flashed item carry over.
class LevelRun
{
public:
    enum State { Countdown, Flashing, Message, ShowTarget, WaitResults, Pause };

    // A scheme's flash time below this many ticks still flashes (0 or 1 would never light).
    static constexpr int MinFlashTicks = 5;
    // Letters and cycles above this are taken as this, so a damaged scheme can't swamp a level.
    static constexpr int MaxLettersOrCycles = 50;
    static constexpr int ShowTargetSeconds = 4;
    static constexpr int PauseSeconds = 2;

    LevelRun(LevelRunHost* host, CLogger* logger);

    // The timing a damaged scheme is brought back to.
    static LevelParams sane(LevelParams params);

    // Starts a level: `targets` are the cell ids to show in order.
    void start(const LevelParams& params, const QList<int>& targets, bool classifierAnswered);
    void tick();

    // Outside events.
    void setClassifierAnswered() { m_ClassifierAnswered = true; }
    void stopWithMessage(const QString& text);
    // The signal or the electrodes are back: the flashing goes on where it stopped (after the
    // results request the level only waits for them again).
    void resumeAfterPause();
    // The classifier works again after its error limit: the current target is shown again.
    void resumeAtTarget();
    // The Space key: shortens a rest of 2 s or more to its last second. True when taken.
    bool shortenRest();
    // The result of this level's own request may end it; any other answer may not.
    bool awaitsResult() const { return m_Active && m_ResultsRequested; }
    void end() { m_Active = false; }

    bool active() const { return m_Active; }
    State state() const { return m_State; }
    QString message() const { return m_Message; }
    int currentTarget() const { return m_CurrentTarget; }
    int pendingRest() const { return m_PendingRest; }
    bool hasTargetsLeft() const { return !m_Targets.isEmpty(); }
    const LevelParams& params() const { return m_Params; }

private:
    qint64 seconds() const;
    void restartState();
    void buildQueue();
    void endCountdown();
    void flashingStep();
    void setMessage(const QString& text);

    LevelRunHost* m_Host;
    CLogger* m_Logger;
    LevelParams m_Params;
    bool m_Active = false;
    bool m_ResultsRequested = false;
    bool m_ClassifierAnswered = false;
    QList<int> m_Targets;
    int m_CurrentTarget = -1;
    State m_State = Countdown;
    qint64 m_StateStartMs = 0;
    QString m_Message;
    int m_PendingRest = 0;
    int m_RestReload = 0;
    int m_RestCountdown = 0;
    FlashTimeline m_Flashes;
    QList<QPair<int, int>> m_Queue;
    QPair<int, int> m_LastFlashed{0, 0};
};
