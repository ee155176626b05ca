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
    // Since the device's creation: the amplifier's driver wants a pause before its open.
    QElapsedTimer created;
};

// What an open's worker reports back.
struct VexoEegDevice::Answer
{
    std::function<void(bool)> report;
    bool opened = false;
};

// What the facade and the device's worker share while the device is away: the jobs it has yet
// to take, and whether the facade has let the device go, in which case the worker deletes it
// where it is instead of handing it back.
struct VexoEegDevice::Session
{
    QMutex lock;
    QList<Job> jobs;
    bool letGo = false;
    bool handedBack = false;
    std::shared_ptr<QMutex> lane;
    std::shared_ptr<std::atomic<int>> cancels;
    int startEpoch = 0;
};

bool VexoEegDevice::HoldsTransport(const BaseEegDevice* device)
{
    return device->IsConnected() || device->IsStarted();
}

bool VexoEegDevice::Start(const QString& address)
{
    if (!m_Device || m_Away)
        return false;
    m_Lane = DeviceLanes::For(m_DeviceType, address);
    std::unique_ptr<QMutexLocker> turn;
    if (m_Lane)
        turn = std::make_unique<QMutexLocker>(m_Lane.get());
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
    job.epoch = m_Cancels->load();
    if (m_DeviceType == EegDeviceType::QZD52)
        job.created = m_Created;
    m_Lane = DeviceLanes::For(m_DeviceType, address);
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
    if (!m_Away) {
        StartSession({job});
        return;
    }
    {
        QMutexLocker hold(&m_Session->lock);
        if (!m_Session->handedBack) {
            m_Session->jobs.append(job);
            return;
        }
    }
    m_Pending.append(job);
}

void VexoEegDevice::StartSession(const QList<Job>& jobs)
{
    auto session = std::make_shared<Session>();
    session->jobs = jobs;
    session->lane = m_Lane;
    session->cancels = m_Cancels;
    session->startEpoch = m_Cancels->load();
    m_Session = session;
    m_Away = true;
    BaseEegDevice* device = m_Device;
    QThread* home = thread();
    const int generation = m_Generation;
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
    device->moveToThread(QThread::currentThread());
    // The timers a started device keeps were taken off the thread it came from; they are
    // registered here until it goes back.
    QCoreApplication::sendPostedEvents(device, QEvent::MetaCall);
    for (QObject* child : device->findChildren<QObject*>())
        QCoreApplication::sendPostedEvents(child, QEvent::MetaCall);
    // Another device object may still be busy with the same amplifier or port. Waiting for it is
    // given up only when this one holds nothing yet and was cancelled: its jobs then touch no
    // hardware.
    bool haveTurn = false;
    if (session->lane) {
        while (!(haveTurn = session->lane->tryLock(5))) {
            if (!HoldsTransport(device) && session->cancels->load() != session->startEpoch)
                break;
        }
    }
    QList<Answer> answers;
    bool letGo = false;
    for (;;) {
        Job job;
        {
            QMutexLocker hold(&session->lock);
            if (session->jobs.isEmpty()) {
                letGo = session->letGo;
                if (!letGo)
                    device->moveToThread(home);
                session->handedBack = true;
                break;
            }
            job = session->jobs.takeFirst();
        }
        if (job.kind == Job::Stop) {
            // A cancelled open has stopped it already.
            if (HoldsTransport(device))
                device->Stop();
            // An open that a stop followed was given up, whatever became of it.
            for (Answer& answer : answers)
                answer.opened = false;
            continue;
        }
        device->ClearOpenCancel();
        if (session->cancels->load() != job.epoch)
            device->CancelOpen();
        int pauseBefore = 0;
        if (job.created.isValid())
            pauseBefore = int(qMax<qint64>(0, AmplifierPauseMs - job.created.elapsed()));
        bool opened = device->PauseWhileOpening(pauseBefore) && Open(device, job.type, job.address);
        if (opened && job.after.pauseMs > 0)
            device->PauseWhileOpening(job.after.pauseMs);
        if (opened && job.after.sampleRate > 0 && device->IsStarted() &&
            device->PauseWhileOpening(job.after.ratePauseMs))
            device->SetSampleRate(job.after.sampleRate);
        if (device->IsOpenCancelled()) {
            // Stopped here, where it is: an amplifier slow to answer holds no caller.
            device->Stop();
            opened = false;
        }
        answers.append({job.report, opened});
    }
    if (letGo) {
        // Its destructor may still talk to the hardware: the turn is held until it is gone.
        device->ForgetOwner();
        delete device;
    }
    if (haveTurn)
        session->lane->unlock();
    QMetaObject::invokeMethod(
        this, [this, generation, answers] { SessionDone(generation, answers); }, Qt::QueuedConnection);
}

void VexoEegDevice::SessionDone(int generation, const QList<Answer>& answers)
{
    // The device was let go meanwhile: these answers are no longer its.
    if (generation != m_Generation)
        return;
    m_Away = false;
    m_Session.reset();
    const QList<Job> pending = m_Pending;
    m_Pending.clear();
    const bool stopPending =
        std::any_of(pending.cbegin(), pending.cend(), [](const Job& job) { return job.kind == Job::Stop; });
    if (!pending.isEmpty())
        StartSession(pending);
    for (const Answer& answer : answers) {
        --m_OpensInFlight;
        const bool opened = answer.opened && !stopPending;
        if (opened)
            emit OnStarted();
        if (answer.report)
            answer.report(opened);
        // An answer's receiver replaced the device: the rest is not the new one's.
        if (generation != m_Generation)
            return;
    }
}

void VexoEegDevice::CancelOpens()
{
    m_Cancels->fetch_add(1);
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
    if (m_Device && !m_Away)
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
    return !m_Away && m_Device && m_Device->IsStarted();
}

bool VexoEegDevice::StartRecord(const QString& fileName, const QString& patientId)
{
    if (!m_Device || m_Away || !m_Device->StartRecord(fileName, patientId))
        return false;
    emit OnStartRecord();
    return true;
}

void VexoEegDevice::StopRecord()
{
    if (!m_Device || m_Away)
        return;
    m_Device->StopRecord();
    emit OnStopRecord();
}

void VexoEegDevice::Stop()
{
    if (m_Device) {
        qDebug() << "VexoEegDevice::Stop";
        if (!m_Away && !HoldsTransport(m_Device)) {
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
    if (m_Device && !m_Away)
        m_Device->UpdateData();
}

void VexoEegDevice::DeleteDevice()
{
    // A device that holds its transport is stopped and deleted by its worker, not here.
    if (m_Device && !m_Away && HoldsTransport(m_Device))
        StartSession({StopJob()});
    if (m_Away) {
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
        m_Away = false;
        m_Session.reset();
        m_Pending.clear();
        m_OpensInFlight = 0;
        ++m_Generation;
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
