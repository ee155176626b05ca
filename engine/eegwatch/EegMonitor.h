#pragma once

#include "common/eeg/EegDeviceTypes.h"
#include "common/eeg/ElectrodeReplaces.h"
#include "common/eeg/SampleBuffer.h"
#include "common/eeg/SampleRowMapper.h"
#include "common/eeg/VexoEegDevice.h"
#include "engine/eegwatch/EegLinkWatch.h"
#include "engine/eegwatch/ElectrodeWatch.h"
#include "engine/eegwatch/ImpedanceRanges.h"
#include "engine/eegwatch/SessionRecording.h"
#include "engine/screen/ScreenHost.h"

#include <QObject>
#include <QTimer>

class CLogger;
class EegClock;
class EegMonitorHost;
class ProgramConfig;
class StimulusLog;

// Watches the EEG device for the chat client and the game: connects it, polls it every 10 ms,
// turns its samples into rows for the epochs, records each session, reports detached
// electrodes (and, in the chat client, impedance ranges), notices a lost signal and
// reconnects, and gates the flashing. Owned by the main window, which forwards the device's
// samples and its own EEG tick here.
class EegMonitor : public QObject
{
    Q_OBJECT

public:
    static constexpr int TickMs = 10;
    static constexpr int EmulatedSamplesPerTick = 1000;

    // Where the programs' watches differ; the defaults are the chat client's.
    struct Variant
    {
        // EventImpedanceRanges with the impedance ranges.
        bool impedanceReport = true;
        // Troubles of the link and the electrodes are logged as warnings rather than errors,
        // and a lost signal is logged too.
        bool warnings = false;
        // The electrode events name the keyboard's window (8 for a keyboard type other than
        // 0, else 6) and their off-list reads "_P3_O1_", as the server's reports of the game
        // expect; otherwise they name the screen shown and the off-list starts with "=".
        bool keyboardWindow = false;
        // A recording starts with a record of its own (window -1, values [-1]) in the
        // stimulus log rather than with a stimulus of the screen shown.
        bool ownStartRecord = false;
    };

    EegMonitor(EegMonitorHost& host, VexoEegDevice& eeg, ProgramConfig& config, StimulusLog& log, EegClock& clock,
               CLogger* logger, QObject* parent = nullptr);

    // The folder that holds "temp" and "Saved".
    void setWorkDir(const QString& dir) { m_WorkDir = dir; }
    void setEpochLength(int rows) { m_Buffer.setEpochLength(rows); }
    void setVariant(const Variant& variant) { m_Variant = variant; }
    void loadElectrodeReplaces();

    // Under EEG emulation the tick runs from the start; otherwise from the first connection.
    void start();
    QTimer& timer() { return m_Timer; }

    // Starts connecting the device off the GUI thread, unless an attempt runs; the answer comes
    // back to this thread (connectionAnswered). Under emulation it is connected at once.
    void connectEegDevice();
    // An open of the device runs, the first connection or a reconnection.
    bool isConnecting() const { return m_Connecting; }
    // As the screens' connect state asks it.
    ScreenHost::EegConnection connection() const;
    bool checkReadyToFlash();
    // The program closes: an open still running is given up, the stimulus log written out and
    // the device stopped.
    void closing();

    SampleRowSpan samples() const { return m_Buffer.rows(); }
    bool isConnected() const { return m_Connected; }
    int batteryCharge() const { return m_BatteryCharge; }
    const ElectrodeReplaces& replaces() const { return m_Replaces; }
    const QVector<int>& channelMap() const { return m_Mapper.channelMap(); }
    const QList<int>& detachedElectrodes() const { return m_Electrodes.reportedElectrodes(); }
    const SessionRecording& recording() const { return m_Recording; }
    // Drops the samples held for epochs (the game's level start).
    void clearSamples() { m_Buffer.clear(); }
    // The next sample batch starts a new recording (the game's level start).
    void startNewRecording() { m_Recording.setPending(); }
    ImpedanceRanges& impedance() { return m_Impedance; }
    const EegLinkWatch& link() const { return m_Link; }

public slots:
    void onNewEegData(VEXO_EEG_DEVICES dev, VEXO_EEG_DATA_LIST lst);
    void onTimerEeg();
    void OnUpdateBatteryState(int charge) { m_BatteryCharge = charge; }

private:
    QString deviceAddress() const;
    // How every open of the device goes on once it opened, the first and each reconnection.
    VexoEegDevice::AfterOpen openSettings() const;
    // The answers of the first connection and of a reconnection.
    void onConnectAnswered(bool opened);
    void onReconnectAnswered(bool opened);
    int currentWindow() const;
    int electrodeEventWindow() const;
    void logProblem(const char* text);
    void reportDetached(const QList<int>& electrodes);
    void reportRecovered();
    bool impedanceReportDue() const;
    // The rows of one batch, after the impedance ranges saw its samples.
    void onRows(const QVector<SampleRow>& rows, bool reportDue);
    int emulatedKeys() const;
    void onEmulatedSamples();

    EegMonitorHost& m_Host;
    VexoEegDevice& m_Eeg;
    ProgramConfig& m_Config;
    StimulusLog& m_Log;
    EegClock& m_Clock;
    CLogger* m_Logger = nullptr;
    Variant m_Variant;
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
    bool m_Connecting = false;
    bool m_Closed = false;
    int m_BatteryCharge = 0;
};
