#pragma once

#include "common/eeg/EegDeviceTypes.h"
#include "common/eeg/ImpedanceChannelInfo.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

class BaseEegDevice;
class CLogger;
class QThread;

// The one way a program reaches its EEG source: creates the device of a type code, forwards
// the main window's calls to it and carries every signal the device reports. Owned by each
// program's main window for its whole life.
class VexoEegDevice : public QObject
{
    Q_OBJECT

public:
    VexoEegDevice();
    ~VexoEegDevice() override;

    // The amplifier's driver is given this long after the device's creation before it opens,
    // and again after it opened before it is asked anything.
    static constexpr int AmplifierPauseMs = 200;

    // What the worker of StartAsync does once the device opened, before it hands the device back,
    // so that none of the amplifier's settling is waited on the caller's thread: a pause, and,
    // when the device then reports started, another pause and a new sample rate.
    struct AfterOpen
    {
        int pauseMs = 0;
        int ratePauseMs = 0;
        // 0 leaves the rate.
        int sampleRate = 0;
    };

    bool CreateDevice(const int& type);
    // Opens the device on the calling thread; only the tests use it.
    bool Start(const QString& address);
    // Opens the device on a worker thread (its connection waits and the amplifier's pauses never
    // hold this thread) and hands it back; done(opened) then runs on this thread, unless context
    // is gone or the device was replaced meanwhile (its answer is then dropped). One open at a
    // time: another while it runs fails at once. Until then the device is not active and takes
    // no other call; Stop, a new device or the facade's end cancel it. An open of an amplifier
    // or port that an earlier device object still holds begins once that one has let go of it.
    void StartAsync(const QString& address, QObject* context, std::function<void(bool opened)> done,
                    const AfterOpen& after);
    void StartAsync(const QString& address, QObject* context, std::function<void(bool opened)> done)
    {
        StartAsync(address, context, std::move(done), AfterOpen());
    }
    bool IsOpening() const { return m_OpensInFlight > 0; }
    // The device is with its worker (opening or stopping) and takes no call here.
    bool IsBusy() const { return m_DeviceAway; }
    // done runs on this thread once every job given to the workers so far has run (a stop, the
    // deletion of a device let go), unless context is gone; at once, queued, when none is left.
    // Another program may then open the amplifier or port.
    void WhenJobsDone(QObject* context, std::function<void()> done);
    void SetSampleRate(int hz);
    bool IsStarted();
    bool IsActive();
    bool StartRecord(const QString& fileName, const QString& patientId);
    void StopRecord();
    // OnStopped at once; a device that holds its transport is stopped on its worker (an
    // amplifier that no longer answers takes its commands' whole timeouts), after anything the
    // worker still does with it.
    void Stop();
    void UpdateData();

    VEXO_EEG_DEVICES GetDeviceType() const { return m_DeviceType; }

    // The program's log. The devices write debug lines only; what the operator must know of a
    // recording reaches the log through here.
    void SetLogger(CLogger* logger);
    // Called by a device as it closes a recording: how many of its samples were missing.
    void LogMissingSamples(const QString& recording, qint64 samples);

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
    struct Job;
    struct Answer;
    struct Turn;
    struct Session;
    enum class TurnEnd { NextTurn, DeviceHome, DeviceLetGo };

    // Gives the job to the device's worker, after the jobs it already has.
    void Schedule(const Job& job);
    static void AddJob(QList<Turn>* turns, const QString& lane, const Job& job);
    void StartSession(const QList<Turn>& turns);
    // The worker's side of a session.
    void RunSession(BaseEegDevice* device, std::shared_ptr<Session> session, QThread* home, int generation);
    static void TakeOver(BaseEegDevice* device);
    TurnEnd RunJobs(BaseEegDevice* device, Session& session, QThread* home, QList<Answer>* answers);
    static void RunStop(BaseEegDevice* device, QList<Answer>* answers);
    static void RunOpen(BaseEegDevice* device, const Job& job, QList<Answer>* answers);
    static TurnEnd HandBack(BaseEegDevice* device, Session& session, QThread* home);
    void PostAnswers(int generation, const QList<Answer>& answers);
    // Back on this thread: the session's answers, and the next one's start.
    void SessionDone(int generation, const QList<Answer>& answers);
    Job StopJob() const;
    // Gives up every open queued or running; they fail.
    void CancelOpens();
    void DeleteDevice();
    static bool Open(BaseEegDevice* device, VEXO_EEG_DEVICES type, const QString& address);
    static bool HoldsTransport(const BaseEegDevice* device);

    BaseEegDevice* m_Device = nullptr;
    VEXO_EEG_DEVICES m_DeviceType = EegDeviceType::None;
    QElapsedTimer m_Created;
    // The device is with its worker; m_Session is what the two share.
    bool m_DeviceAway = false;
    std::shared_ptr<Session> m_Session;
    // Jobs that came after the worker handed the device back and before its answers arrived.
    QList<Turn> m_TurnsAfterHandBack;
    int m_OpensInFlight = 0;
    // Moves on whenever the device is let go, so that its worker's late answers are dropped.
    int m_DeviceGeneration = 0;
    // Counts cancels: an open asked for before the last cancel gives up.
    std::shared_ptr<std::atomic<int>> m_CancelCount = std::make_shared<std::atomic<int>>(0);
    // The lane (DeviceLanes) of the amplifier or port the device was last asked to open: its stop
    // runs under it.
    QString m_HeldLane;
    // Sessions given to the workers whose end has not been seen here yet, let-go devices' too.
    int m_SessionsRunning = 0;
    QList<std::function<void()>> m_WhenJobsDone;
    // The program's log. Every program's window destroys it after this facade, whose workers
    // may still log a recording's end; cleared if an owner lets it go sooner.
    QPointer<CLogger> m_Logger;
    // The device's workers, the facade's own, so that they are joined and freed when it goes.
    QThreadPool m_Workers;
};

// The programs offer only the Kovrelina headset, the QZD52 amplifier and the Tarn headset.
bool IsProgramEegType(int type);
// Creates the device a program's settings name (nothing for a type the programs do not offer).
// The amplifier's pause after its creation is kept by VexoEegDevice::Start.
bool CreateProgramEegDevice(VexoEegDevice& eeg, int type);
