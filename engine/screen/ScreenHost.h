#pragma once

#include "common/eeg/SampleRowSpan.h"
#include "common/services/StimulusEpoch.h"

#include <QList>
#include <QString>
#include <QtGlobal>

class CLogger;
class MainTimerStateBase;
class MainWindowProceedAbstract;
class ProgramConfig;
class StimulusLog;
class WorkScheme;

// What a screen controller and its timer states need of the window that hosts them: the
// clocks, the settings, the classifier link, the stimulus log and the screen's QML. The
// programs' main windows implement it on QmlScreenWindow; tests drive the screens through a fake.
class ScreenHost
{
public:
    // Where the connection of the EEG device that connectEegDevice started stands.
    enum class EegConnection { Connecting, Connected, Failed };

    virtual ~ScreenHost() = default;

    // Milliseconds on the EEG clock, the scale of the sample rows' own times.
    virtual qint64 currentEegTime() = 0;
    // Milliseconds on a monotonic clock; the timer states measure their waits on it.
    virtual qint64 steadyMs() = 0;
    // Milliseconds between the last two main ticks.
    virtual int tickMs() = 0;
    // When the current main tick was due, on the steadyMs clock: the main ticks keep to a
    // timeline of one every 10 ms, and this is its latest point at or before the tick, however
    // late the tick came.
    virtual qint64 tickDueMs() = 0;

    virtual ProgramConfig& GetConfig() = 0;
    virtual WorkScheme currentScheme() = 0;
    // May be null.
    virtual CLogger* logger() = 0;
    // The command line held "-memory".
    virtual bool memoryMode() = 0;

    virtual void sendEegBlock(StimulusEpoch* epoch) = 0;
    virtual void sendResetPacket() = 0;
    virtual StimulusLog& stimulusLog() = 0;
    // The most recent sample rows, the newest last; the current batch is already in it when
    // a screen collects its epochs. Valid until the next batch.
    virtual SampleRowSpan samples() = 0;
    // Sample rows per stimulus epoch.
    virtual int epochLength() = 0;

    virtual void showWindow(int windowId) = 0;
    // False when flashing must not go on; the host then shows why and requests ShowError.
    virtual bool checkReadyToFlash() = 0;
    // Starts connecting the EEG device off the GUI thread; eegConnection() then tells how it
    // stands, at once under EEG emulation.
    virtual void connectEegDevice() = 0;
    virtual EegConnection eegConnection() = 0;
    virtual void swapVsync() = 0;
    virtual void updateUnreadNotification() = 0;

    // The current screen's QML functions.
    virtual void flashBtn(const QList<int>& ids) = 0;
    virtual void unFlashAllBtns() = 0;
    virtual void showBtn(int id) = 0;
    virtual void unMarkAllBtns() = 0;
    virtual void showDialog(const QString& text) = 0;
    virtual void hideDialog() = 0;
    virtual bool dialogIsDisplayed() = 0;
    virtual bool buttonIsEnabled(int id) = 0;

    // A timer state only this program's screens enter (the engine makes the shared ones); null
    // leaves the screen waiting frozen.
    virtual MainTimerStateBase* createProgramState(MainWindowProceedAbstract* screen, int state)
    {
        Q_UNUSED(screen)
        Q_UNUSED(state)
        return nullptr;
    }
};
