#pragma once

#include "common/eeg/ElectrodeReplaces.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <functional>

class CLogger;
class QObject;
class ProgramConfig;
class VexoEegDevice;

// What the calibration form needs of the console's main window: its configuration, logger
// and EEG device, the screen switches, the calibration result it keeps, the EEG
// reconnection, and its clocks (so that tests can drive the form's ticks by hand).
class CalibrationHost
{
public:
    virtual ~CalibrationHost() = default;

    virtual ProgramConfig& GetConfig() = 0;
    virtual CLogger* GetLogger() = 0;
    // Null when the window has no device.
    virtual VexoEegDevice* GetEegDevice() = 0;
    virtual void ShowScreen(int screen) = 0;
    virtual void StartChat() = 0;
    virtual void ResetCalibrationResult() = 0;
    virtual void SetCalibrationResult(int cl0, int cl1) = 0;
    // Every result the classifier reports, over either link, reaches the window too.
    virtual void onCalibrationEnd(int cl0, int cl1) = 0;
    // Opens the device again off the GUI thread; done(connected) runs on the GUI thread unless
    // context is gone.
    virtual void ConnectEeg(QObject* context, std::function<void(bool connected)> done) = 0;
    virtual void DisconnectEeg() = 0;
    // Milliseconds on a monotonic clock.
    virtual qint64 MonotonicMs() = 0;
    // When the main tick now running was due, on MonotonicMs's clock; the flashes keep to the
    // timeline of those due times. A host whose ticks are never late: now.
    virtual qint64 MainTickDueMs() { return MonotonicMs(); }
    // For each of the eight electrode positions, the position whose channel feeds it.
    virtual ElectrodeReplaces::Table ElectrodeReplaceTable() { return ElectrodeReplaces::identity(); }
    // The time of day, for the recording's folder and file names.
    virtual QDateTime CurrentDateTime() { return QDateTime::currentDateTime(); }
    // Where "Saved/" lies.
    virtual QString WorkDir() = 0;
};
