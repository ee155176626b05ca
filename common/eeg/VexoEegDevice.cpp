#include "common/eeg/VexoEegDevice.h"

#include "common/eeg/BaseEegDevice.h"
#include "common/eeg/DeviceLanes.h"
#include "common/eeg/EegDeviceFactory.h"
#include "common/platform/BackgroundFileSync.h"
#include "common/services/CLogger.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QtConcurrent>

#include <algorithm>

VexoEegDevice::VexoEegDevice()
    : QObject(nullptr)
{
    qRegisterMetaType<IMPEDANCE_CHANNELS_INFO_LIST>("IMPEDANCE_CHANNELS_INFO_LIST");
    qRegisterMetaType<VEXO_EEG_DEVICES>("VEXO_EEG_DEVICES");
    qRegisterMetaType<VEXO_EEG_DATA_LIST>("VEXO_EEG_DATA_LIST");
    // A worker waiting for its lane's turn holds its thread; the worker ahead of it in the lane
    // (a device let go, still stopping) must still find one.
    m_Workers.setMaxThreadCount(qMax(m_Workers.maxThreadCount(), 8));
}

VexoEegDevice::~VexoEegDevice()
{
    DeleteDevice();
    m_Workers.waitForDone();
    // A recording closed just now reaches the disk before the program ends.
    BackgroundFileSync::waitForHandedOff();
}

bool VexoEegDevice::CreateDevice(const int& type)
{
    DeleteDevice();
    m_HeldLane.clear();
    m_Device = EegDeviceFactory::Create(type, this);
    if (!m_Device)
        return false;
    m_DeviceType = type;
    m_Created.start();
    return true;
}

bool IsProgramEegType(int type)
{
    return type == EegDeviceType::Kovrelina || type == EegDeviceType::QZD52 || type == EegDeviceType::Tarn;
}

bool CreateProgramEegDevice(VexoEegDevice& eeg, int type)
{
    if (!IsProgramEegType(type))
        return false;
    return eeg.CreateDevice(type);
}

// One thing the device's worker does with it.
struct VexoEegDevice::Job
{
    enum Kind { Open, Stop };
    Kind kind = Stop;
    VEXO_EEG_DEVICES type = EegDeviceType::None;
    QString address;
    AfterOpen after;
    std::function<void(bool)> report;
    // The cancel count when the open was asked for; a cancel since gives it up.
    int epoch = 0;
    std::shared_ptr<std::atomic<int>> cancels;
    // Since the device's creation: the amplifier's driver wants a pause before its open.
    QElapsedTimer created;
};

// What an open's worker reports back.
struct VexoEegDevice::Answer
{
    std::function<void(bool)> report;
    bool opened = false;
};

// Jobs of one lane that the worker runs in one turn of it, the ticket taken when the first of
// them was scheduled.
struct VexoEegDevice::Turn
{
    QString lane;
    std::shared_ptr<DeviceLanes::Ticket> ticket;
    QList<Job> jobs;
};

// What the facade and the device's worker share while the device is away: the turns it has yet
// to take, and whether the facade has let the device go, in which case the worker deletes it
// where it is instead of handing it back.
struct VexoEegDevice::Session
{
    QMutex lock;
    QList<Turn> turns;
    bool letGo = false;
    bool handedBack = false;
};

bool VexoEegDevice::HoldsTransport(const BaseEegDevice* device)
{
    return device->IsConnected() || device->IsStarted();
}

bool VexoEegDevice::Start(const QString& address)
{
    if (!m_Device || m_DeviceAway)
        return false;
    m_HeldLane = DeviceLanes::LaneOf(m_DeviceType, address);
    const std::shared_ptr<DeviceLanes::Ticket> turn = DeviceLanes::Take(m_HeldLane);
    if (turn)
        turn->WaitForTurn();
    m_Device->ClearOpenCancel();
    if (m_DeviceType == EegDeviceType::QZD52 && m_Created.isValid()) {
        if (const qint64 left = AmplifierPauseMs - m_Created.elapsed(); left > 0)
            QThread::msleep(ulong(left));
    }
    if (!Open(m_Device, m_DeviceType, address))
        return false;
    emit OnStarted();
    return true;
}

void VexoEegDevice::StartAsync(const QString& address, QObject* context, std::function<void(bool)> done,
                               const AfterOpen& after)
{
    const QPointer<QObject> receiver(context);
    auto report = [receiver, done](bool opened) {
        if (receiver && done)
            done(opened);
    };
    if (!m_Device || m_OpensInFlight > 0) {
        QMetaObject::invokeMethod(this, [report] { report(false); }, Qt::QueuedConnection);
        return;
    }
    Job job;
    job.kind = Job::Open;
    job.type = m_DeviceType;
    job.address = address;
    job.after = after;
    job.report = report;
    job.epoch = m_CancelCount->load();
    job.cancels = m_CancelCount;
    if (m_DeviceType == EegDeviceType::QZD52)
        job.created = m_Created;
    ++m_OpensInFlight;
    Schedule(job);
}

VexoEegDevice::Job VexoEegDevice::StopJob() const
{
    Job job;
    job.kind = Job::Stop;
    job.type = m_DeviceType;
    return job;
}

void VexoEegDevice::Schedule(const Job& job)
{
    // An open runs under the lane of what it opens, a stop under the lane of what the device
    // holds; the ticket is taken here, so that the lanes serve the attempts in the order made.
    if (job.kind == Job::Open)
        m_HeldLane = DeviceLanes::LaneOf(job.type, job.address);
    if (!m_DeviceAway) {
        QList<Turn> turns;
        AddJob(&turns, m_HeldLane, job);
        StartSession(turns);
        return;
    }
    {
        QMutexLocker hold(&m_Session->lock);
        if (!m_Session->handedBack) {
            AddJob(&m_Session->turns, m_HeldLane, job);
            return;
        }
    }
    AddJob(&m_TurnsAfterHandBack, m_HeldLane, job);
}

void VexoEegDevice::AddJob(QList<Turn>* turns, const QString& lane, const Job& job)
{
    if (turns->isEmpty() || turns->last().lane != lane)
        turns->append(Turn{lane, DeviceLanes::Take(lane), {}});
    turns->last().jobs.append(job);
}

void VexoEegDevice::StartSession(const QList<Turn>& turns)
{
    auto session = std::make_shared<Session>();
    session->turns = turns;
    m_Session = session;
    m_DeviceAway = true;
    ++m_SessionsRunning;
    BaseEegDevice* device = m_Device;
    QThread* home = thread();
    const int generation = m_DeviceGeneration;
    // The device and the objects it owns (its socket or port) go to the worker and come back
    // before anyone here touches them again.
    device->moveToThread(nullptr);
    QtConcurrent::run(&m_Workers, [this, device, session, home, generation] {
        RunSession(device, session, home, generation);
    });
}

void VexoEegDevice::RunSession(BaseEegDevice* device, std::shared_ptr<Session> session, QThread* home,
                               int generation)
{
    TakeOver(device);
    QList<Answer> answers;
    TurnEnd end = TurnEnd::NextTurn;
    while (end == TurnEnd::NextTurn) {
        std::shared_ptr<DeviceLanes::Ticket> ticket;
        {
            QMutexLocker hold(&session->lock);
            ticket = session->turns.first().ticket;
        }
        if (ticket)
            ticket->WaitForTurn();
        end = RunJobs(device, *session, home, &answers);
        if (end == TurnEnd::DeviceLetGo) {
            // Its destructor may still talk to the hardware: the turn is held until it is gone.
            device->ForgetOwner();
            delete device;
        }
        if (ticket)
            ticket->LetGo();
    }
    PostAnswers(generation, answers);
}

void VexoEegDevice::TakeOver(BaseEegDevice* device)
{
    device->moveToThread(QThread::currentThread());
    // The timers a started device keeps were taken off the thread it came from; they are
    // registered here until it goes back.
    QCoreApplication::sendPostedEvents(device, QEvent::MetaCall);
    for (QObject* child : device->findChildren<QObject*>())
        QCoreApplication::sendPostedEvents(child, QEvent::MetaCall);
}

// The job loop of the current turn: its jobs in order, those added meanwhile too. Once it has
// none left the turn is over; when it was the session's last, so is the session.
VexoEegDevice::TurnEnd VexoEegDevice::RunJobs(BaseEegDevice* device, Session& session, QThread* home,
                                              QList<Answer>* answers)
{
    for (;;) {
        Job job;
        {
            QMutexLocker hold(&session.lock);
            QList<Job>& jobs = session.turns.first().jobs;
            if (jobs.isEmpty()) {
                session.turns.removeFirst();
                if (!session.turns.isEmpty())
                    return TurnEnd::NextTurn;
                return HandBack(device, session, home);
            }
            job = jobs.takeFirst();
        }
        if (job.kind == Job::Stop)
            RunStop(device, answers);
        else
            RunOpen(device, job, answers);
    }
}

void VexoEegDevice::RunStop(BaseEegDevice* device, QList<Answer>* answers)
{
    // A cancelled open has stopped it already.
    if (HoldsTransport(device))
        device->Stop();
    // An open that a stop followed was given up, whatever became of it.
    for (Answer& answer : *answers)
        answer.opened = false;
}

void VexoEegDevice::RunOpen(BaseEegDevice* device, const Job& job, QList<Answer>* answers)
{
    // A cancel that came before this open began gives it up; one that comes while it runs ends
    // its waits at once.
    device->ClearOpenCancel();
    if (job.cancels->load() != job.epoch)
        device->CancelOpen();
    int pauseBefore = 0;
    if (job.created.isValid())
        pauseBefore = int(qMax<qint64>(0, AmplifierPauseMs - job.created.elapsed()));
    bool opened = device->PauseWhileOpening(pauseBefore) && Open(device, job.type, job.address);
    if (opened && job.after.pauseMs > 0)
        device->PauseWhileOpening(job.after.pauseMs);
    if (opened && job.after.sampleRate > 0 && device->IsStarted() && device->PauseWhileOpening(job.after.ratePauseMs))
        device->SetSampleRate(job.after.sampleRate);
    if (device->IsOpenCancelled()) {
        // Stopped here, where it is: an amplifier slow to answer holds no caller.
        device->Stop();
        opened = false;
    }
    answers->append({job.report, opened});
}

// Called with the session's lock held, so that a job scheduled from now on waits for the answers
// to come back (m_TurnsAfterHandBack) and the facade finds the device on its own thread.
VexoEegDevice::TurnEnd VexoEegDevice::HandBack(BaseEegDevice* device, Session& session, QThread* home)
{
    session.handedBack = true;
    if (session.letGo)
        return TurnEnd::DeviceLetGo;
    device->moveToThread(home);
    return TurnEnd::DeviceHome;
}

void VexoEegDevice::PostAnswers(int generation, const QList<Answer>& answers)
{
    QMetaObject::invokeMethod(
        this, [this, generation, answers] { SessionDone(generation, answers); }, Qt::QueuedConnection);
}

void VexoEegDevice::SessionDone(int generation, const QList<Answer>& answers)
{
    --m_SessionsRunning;
    // The device was let go meanwhile: these answers are no longer its.
    if (generation == m_DeviceGeneration) {
        m_DeviceAway = false;
        m_Session.reset();
        const QList<Turn> later = m_TurnsAfterHandBack;
        m_TurnsAfterHandBack.clear();
        bool stopLater = false;
        for (const Turn& turn : later) {
            stopLater = stopLater || std::any_of(turn.jobs.cbegin(), turn.jobs.cend(),
                                                 [](const Job& job) { return job.kind == Job::Stop; });
        }
        if (!later.isEmpty())
            StartSession(later);
        for (const Answer& answer : answers) {
            --m_OpensInFlight;
            const bool opened = answer.opened && !stopLater;
            if (opened)
                emit OnStarted();
            if (answer.report)
                answer.report(opened);
            // An answer's receiver replaced the device: the rest is not the new one's.
            if (generation != m_DeviceGeneration)
                break;
        }
    }
    if (m_SessionsRunning > 0)
        return;
    const QList<std::function<void()>> waiting = m_WhenJobsDone;
    m_WhenJobsDone.clear();
    for (const std::function<void()>& done : waiting)
        done();
}

void VexoEegDevice::WhenJobsDone(QObject* context, std::function<void()> done)
{
    const QPointer<QObject> receiver(context);
    auto call = [receiver, done] {
        if (receiver && done)
            done();
    };
    if (m_SessionsRunning > 0)
        m_WhenJobsDone.append(call);
    else
        QMetaObject::invokeMethod(this, call, Qt::QueuedConnection);
}

void VexoEegDevice::CancelOpens()
{
    m_CancelCount->fetch_add(1);
    if (m_Device)
        m_Device->CancelOpen();
}

bool VexoEegDevice::Open(BaseEegDevice* device, VEXO_EEG_DEVICES type, const QString& address)
{
    bool connected = false;
    switch (type) {
    case EegDeviceType::Tarn:
    case EegDeviceType::TarnMap1:
    case EegDeviceType::TarnMap2:
    case EegDeviceType::NeuroPlayV1:
        connected = device->ConnectToHost(address);
        break;
    default:
        // A port or device index; text that is no number gives 0.
        connected = device->ConnectToPort(address.toInt());
        break;
    }
    return connected;
}

void VexoEegDevice::SetSampleRate(int hz)
{
    if (m_Device && !m_DeviceAway)
        m_Device->SetSampleRate(hz);
}

bool VexoEegDevice::IsStarted()
{
    if (!IsActive())
        return false;
    emit OnStarted();
    return true;
}

bool VexoEegDevice::IsActive()
{
    return !m_DeviceAway && m_Device && m_Device->IsStarted();
}

bool VexoEegDevice::StartRecord(const QString& fileName, const QString& patientId)
{
    if (!m_Device || m_DeviceAway || !m_Device->StartRecord(fileName, patientId))
        return false;
    emit OnStartRecord();
    return true;
}

void VexoEegDevice::StopRecord()
{
    if (!m_Device || m_DeviceAway)
        return;
    m_Device->StopRecord();
    emit OnStopRecord();
}

void VexoEegDevice::Stop()
{
    if (m_Device) {
        qDebug() << "VexoEegDevice::Stop";
        if (!m_DeviceAway && !HoldsTransport(m_Device)) {
            // Nothing open: nothing to wait for.
            m_Device->Stop();
        } else {
            CancelOpens();
            Schedule(StopJob());
        }
    }
    emit OnStopped();
}

void VexoEegDevice::SetLogger(CLogger* logger)
{
    m_Logger = logger;
}

void VexoEegDevice::LogMissingSamples(const QString& recording, qint64 samples)
{
    if (m_Logger)
        CLogger::Info(m_Logger, "В записи ЭЭГ '%s' пропущено отсчётов: %lld\n", recording.toUtf8().constData(),
                      static_cast<long long>(samples));
}

void VexoEegDevice::UpdateData()
{
    if (m_Device && !m_DeviceAway)
        m_Device->UpdateData();
}

void VexoEegDevice::DeleteDevice()
{
    // A device that holds its transport is stopped and deleted by its worker, not here.
    if (m_Device && !m_DeviceAway && HoldsTransport(m_Device))
        Schedule(StopJob());
    if (m_DeviceAway) {
        CancelOpens();
        bool handedBack = false;
        {
            QMutexLocker hold(&m_Session->lock);
            handedBack = m_Session->handedBack;
            if (!handedBack)
                m_Session->letGo = true;
        }
        if (!handedBack)
            m_Device = nullptr;
        m_DeviceAway = false;
        m_Session.reset();
        m_TurnsAfterHandBack.clear();
        m_OpensInFlight = 0;
        ++m_DeviceGeneration;
        // Handed back just now, still open: once more through the worker.
        if (m_Device && HoldsTransport(m_Device)) {
            DeleteDevice();
            return;
        }
    }
    delete m_Device;
    m_Device = nullptr;
    m_DeviceType = EegDeviceType::None;
}
