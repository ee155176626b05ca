#pragma once

#include "common/eeg/EegDeviceTypes.h"
#include "common/eeg/ImpedanceChannelInfo.h"

#include <QObject>
#include <QString>

class BaseEegDevice;

// The one way a program reaches its EEG source: creates the device of a type code, forwards
// the main window's calls to it and carries every signal the device reports. Owned by each
// program's main window for its whole life.
class VexoEegDevice : public QObject
{
    Q_OBJECT

public:
    VexoEegDevice();
    ~VexoEegDevice() override;

    bool CreateDevice(const int& type);
    bool Start(const QString& address);
    void SetSampleRate(int hz);
    bool IsStarted();
    bool IsActive();
    bool StartRecord(const QString& fileName, const QString& patientId);
    void StopRecord();
    void Stop();
    void UpdateData();

    VEXO_EEG_DEVICES GetDeviceType() const { return m_DeviceType; }

signals:
    void OnStarted();
    void OnStopped();
    void OnStartRecord();
    void OnStopRecord();
    void OnSignalLost();
    void OnImpedanceCheckStart();
    void OnImpedanceCheckFail();
    void OnImpedanceCheckStop();
    void OnImpedanceCallback(IMPEDANCE_CHANNELS_INFO_LIST list);
    void OnUpdateBatteryState(int percent);
    void OnUpdateData(VEXO_EEG_DEVICES type, VEXO_EEG_DATA_LIST samples);
    void OnUpdateData(VEXO_EEG_DEVICES type, VEXO_EEG_DATA_LIST averaged, VEXO_EEG_DATA_LIST perSample);

private:
    void DeleteDevice();

    BaseEegDevice* m_Device = nullptr;
    VEXO_EEG_DEVICES m_DeviceType = EegDeviceType::None;
};

// The programs offer only the Kovrelina headset, the QZD52 amplifier and the Tarn headset.
bool IsProgramEegType(int type);
// Creates the device a program's settings name (nothing for a type the programs do not offer).
// The amplifier's driver is given 200 ms after its creation before the device is started.
bool CreateProgramEegDevice(VexoEegDevice& eeg, int type);
