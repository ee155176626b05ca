#pragma once

#include "client/eegpath/ElectrodeReplaces.h"
#include "client/eegpath/ElectrodeWatch.h"
#include "client/eegpath/EegLinkWatch.h"
#include "client/eegpath/ImpedanceRanges.h"
#include "client/eegpath/SampleBuffer.h"
#include "client/eegpath/SampleRowMapper.h"
#include "client/eegpath/SessionRecording.h"
#include "common/eeg/EegDeviceTypes.h"

#include <QObject>
#include <QTimer>

class CLogger;
class EegClock;
class EegMonitorHost;
class ProgramConfig;
class StimulusLog;
class VexoEegDevice;

// Watches the EEG device for the chat client: connects it, polls it every 10 ms, turns its
// samples into rows for the epochs, records each session, reports detached electrodes and
// impedance ranges, notices a lost signal and reconnects, and gates the flashing. Owned by
// the main window, which forwards the device's samples and its own EEG tick here.
class EegMonitor : public QObject
{
    Q_OBJECT

public:
    static constexpr int TickMs = 10;
    static constexpr int EmulatedSamplesPerTick = 1000;

    EegMonitor(EegMonitorHost& host, VexoEegDevice& eeg, ProgramConfig& config, StimulusLog& log, EegClock& clock,
               CLogger* logger, QObject* parent = nullptr);

    // The folder that holds "temp" and "Saved".
    void setWorkDir(const QString& dir) { m_WorkDir = dir; }
    void setEpochLength(int rows) { m_Buffer.setEpochLength(rows); }
    void loadElectrodeReplaces();

    // Under EEG emulation the tick runs from the start; otherwise from the first connection.
    void start();
    QTimer& timer() { return m_Timer; }

    bool connectEegDevice();
    bool checkReadyToFlash();
    void closing();

    const QList<SampleRow>& samples() const { return m_Buffer.rows(); }
    bool isConnected() const { return m_Connected; }
    int batteryCharge() const { return m_BatteryCharge; }
    const ElectrodeReplaces& replaces() const { return m_Replaces; }
    const QVector<int>& channelMap() const { return m_Mapper.channelMap(); }
    const QList<int>& detachedElectrodes() const { return m_Electrodes.reportedElectrodes(); }
    const SessionRecording& recording() const { return m_Recording; }
    ImpedanceRanges& impedance() { return m_Impedance; }
    const EegLinkWatch& link() const { return m_Link; }

public slots:
    void onNewEegData(VEXO_EEG_DEVICES dev, VEXO_EEG_DATA_LIST lst);
    void onTimerEeg();
    void OnUpdateBatteryState(int charge) { m_BatteryCharge = charge; }

private:
    QString deviceAddress() const;
    int currentWindow() const;
    void reportDetached(const QList<int>& electrodes);
    void reportRecovered();
    VEXO_EEG_DATA_LIST emulatedSamples() const;

    EegMonitorHost& m_Host;
    VexoEegDevice& m_Eeg;
    ProgramConfig& m_Config;
    StimulusLog& m_Log;
    CLogger* m_Logger = nullptr;
    QString m_WorkDir;
    QTimer m_Timer;
    ElectrodeReplaces m_Replaces;
    SampleRowMapper m_Mapper;
    SampleBuffer m_Buffer;
    ElectrodeWatch m_Electrodes;
    ImpedanceRanges m_Impedance;
    EegLinkWatch m_Link;
    SessionRecording m_Recording;
    bool m_Connected = false;
    int m_BatteryCharge = 0;
};
