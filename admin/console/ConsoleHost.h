#pragma once

#include "common/eeg/ElectrodeReplaces.h"
#include "common/services/ClassificatorListItem.h"
#include "common/services/ServerRetry.h"

#include <QMetaType>
#include <QString>
#include <QVector>

#include <functional>

class CLogger;
class ProgramConfig;
class QThreadPool;
class VexoEegDevice;

// What one check of the server found: the code of ConsoleHost::PingClassificators and the
// classifiers with their timing.
struct ClassifierCheck
{
    int code = 1;
    QVector<ClassificatorListItem> list;
};
Q_DECLARE_METATYPE(ClassifierCheck)

// What the console's own screens and their dialogs may ask of the main window (the settings
// editor asks through SettingsHost). The one main window of the process is reachable through
// instance(), so that a dialog deep inside a screen needs no pointer handed down to it.
class ConsoleHost
{
public:
    virtual ~ConsoleHost() = default;

    // The main window of this process; null before it exists and after it is gone.
    static ConsoleHost* instance();

    virtual ProgramConfig* GetConfig() = 0;
    virtual CLogger* GetLogger() = 0;
    virtual VexoEegDevice* GetEegDevice() = 0;

    // Asks for another screen; the switch happens 100 ms later, so the caller may be the
    // screen that is about to go.
    virtual void ShowScreen(int id) = 0;

    // Server and classifiers: 0 done, 1 no server client (emulated or not initialised),
    // 3 the server did not answer.
    virtual int PingClassificators(const bool& force) = 0;
    virtual bool IsPingDone() const = 0;
    // The same check in two halves: the job runs off the GUI thread (the classifier list, the
    // classifiers' timing, the online check) and its outcome's result is taken on the GUI
    // thread, which returns the code above.
    virtual ServerRetry::Check ClassifierCheckJob() const = 0;
    virtual int ApplyClassifierCheck(const QVariant& result) = 0;
    virtual QThreadPool* ServerCheckPool() = 0;
    // The update check has ended without installing anything: the start window may check the
    // server and watch the signal.
    virtual bool IsStartupCheckDone() const = 0;
    // cl0 * 100 + cl1 of the last calibration the classifier confirmed, 0 before any.
    virtual int CalibrationResult() const = 0;
    virtual void SetCalibrationResult(int cl0, int cl1) = 0;
    // The classifier reported the figures of a calibration: kept as cl0 * 100 + cl1.
    virtual void onCalibrationEnd(int cl0, int cl1) = 0;
    virtual void ResetCalibrationResult() = 0;
    // The classifier that a calibration started now uses.
    virtual QString CalibrationClassifierUrl() const = 0;
    // How long a screen waits before it repeats a failed server check or connection.
    virtual int RetryIntervalMs() const = 0;
    // Milliseconds between the last two main-timer ticks.
    virtual int LastTickInterval() const = 0;
    // When the main tick now running was due, in milliseconds of the monotonic clock's
    // reference (QElapsedTimer::msecsSinceReference's scale).
    virtual qint64 MainTickDueMs() const = 0;

    // The EEG device and the hand-over to the other programs.
    // Creates, opens and starts the configured device off the GUI thread; done(connected) runs
    // on the GUI thread unless context is gone.
    virtual void ConnectEeg(QObject* context, std::function<void(bool connected)> done) = 0;
    virtual bool DisconnectEeg() = 0;
    virtual bool IsElectrodeReplaced(int electrode) const = 0;
    // For each electrode position, the position whose channel feeds it.
    virtual ElectrodeReplaces::Table ElectrodeReplaceTable() const { return ElectrodeReplaces::identity(); }
    virtual void SaveElectrodeReplaces() = 0;
    // Whether the game program is installed beside the console.
    virtual bool IsGameInstalled() const = 0;
    virtual void StartChat() = 0;
    virtual void StartGame() = 0;
    // The operator leaves the console.
    virtual void Quit() = 0;

protected:
    static void setInstance(ConsoleHost* host);
};
