#include "common/eeg/VexoEegDevice.h"

#include "common/eeg/BaseEegDevice.h"
#include "common/eeg/EegDeviceFactory.h"
#include "common/services/CLogger.h"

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
    for (QFuture<void>& worker : m_Workers)
        worker.waitForFinished();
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

int VexoEegDevice::CreationPauseLeftMs() const
{
    if (m_DeviceType != EegDeviceType::QZD52 || !m_Created.isValid())
        return 0;
    return int(qMax<qint64>(0, AmplifierPauseMs - m_Created.elapsed()));
}

bool VexoEegDevice::Start(const QString& address)
{
    if (!m_Device || m_Opening)
        return false;
    m_Device->ClearOpenCancel();
    if (const int left = CreationPauseLeftMs())
        QThread::msleep(ulong(left));
    if (!Open(m_Device, m_DeviceType, address))
        return false;
    emit OnStarted();
    return true;
}

// What an open's worker and the facade share: whether the facade has let the device go, in which
// case the worker deletes it where it is instead of handing it back.
struct VexoEegDevice::OpenAttempt
{
    QMutex lock;
    bool letGo = false;
    bool handedBack = false;
};

void VexoEegDevice::StartAsync(const QString& address, QObject* context, std::function<void(bool)> done,
                               const AfterOpen& after)
{
    const QPointer<QObject> receiver(context);
    auto report = [receiver, done](bool opened) {
        if (receiver && done)
            done(opened);
    };
    if (!m_Device || m_Opening) {
        QMetaObject::invokeMethod(this, [report] { report(false); }, Qt::QueuedConnection);
        return;
    }
    m_Opening = true;
    m_StopWhenOpened = false;
    BaseEegDevice* device = m_Device;
    device->ClearOpenCancel();
    const VEXO_EEG_DEVICES type = m_DeviceType;
    const int pauseBefore = CreationPauseLeftMs();
    QThread* home = thread();
    const int generation = m_Generation;
    auto attempt = std::make_shared<OpenAttempt>();
    m_Attempt = attempt;
    m_Workers.erase(std::remove_if(m_Workers.begin(), m_Workers.end(),
                                   [](const QFuture<void>& worker) { return worker.isFinished(); }),
                    m_Workers.end());
    // The device and the objects it owns (its socket or port) go to the worker and come back
    // before anyone here touches them again.
    device->moveToThread(nullptr);
    m_Workers.append(QtConcurrent::run([this, device, type, address, after, pauseBefore, home, generation, attempt,
                                        report] {
        device->moveToThread(QThread::currentThread());
        bool opened = device->PauseWhileOpening(pauseBefore) && Open(device, type, address);
        if (opened && after.pauseMs > 0)
            device->PauseWhileOpening(after.pauseMs);
        if (opened && after.sampleRate > 0 && device->IsStarted() && device->PauseWhileOpening(after.ratePauseMs))
            device->SetSampleRate(after.sampleRate);
        if (device->IsOpenCancelled()) {
            // Stopped here, where it is: an amplifier slow to answer holds no caller.
            device->Stop();
            opened = false;
        }
        {
            QMutexLocker hold(&attempt->lock);
            if (attempt->letGo) {
                device->ForgetOwner();
                delete device;
            } else {
                device->moveToThread(home);
            }
            attempt->handedBack = true;
        }
        QMetaObject::invokeMethod(
            this,
            [this, opened, generation, report] {
                // The device was let go meanwhile; this answer is no longer its.
                if (generation != m_Generation) {
                    report(false);
                    return;
                }
                m_Opening = false;
                m_Attempt.reset();
                if (m_StopWhenOpened) {
                    m_StopWhenOpened = false;
                    Stop();
                    report(false);
                    return;
                }
                if (opened)
                    emit OnStarted();
                report(opened);
            },
            Qt::QueuedConnection);
    }));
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
    if (m_Device && !m_Opening)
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
    return !m_Opening && m_Device && m_Device->IsStarted();
}

bool VexoEegDevice::StartRecord(const QString& fileName, const QString& patientId)
{
    if (!m_Device || m_Opening || !m_Device->StartRecord(fileName, patientId))
        return false;
    emit OnStartRecord();
    return true;
}

void VexoEegDevice::StopRecord()
{
    if (!m_Device || m_Opening)
        return;
    m_Device->StopRecord();
    emit OnStopRecord();
}

void VexoEegDevice::Stop()
{
    if (m_Opening) {
        // The open gives up at its next wait and the worker stops the device; stopped again
        // here should the cancel come too late for it.
        m_Device->CancelOpen();
        m_StopWhenOpened = true;
    } else if (m_Device) {
        qDebug() << "VexoEegDevice::Stop";
        m_Device->Stop();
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
    if (m_Device && !m_Opening)
        m_Device->UpdateData();
}

void VexoEegDevice::DeleteDevice()
{
    if (m_Opening) {
        // Let go without waiting: the worker deletes the device once the cancelled open has
        // given up, unless it has already handed it back.
        m_Device->CancelOpen();
        {
            QMutexLocker hold(&m_Attempt->lock);
            if (!m_Attempt->handedBack) {
                m_Attempt->letGo = true;
                m_Device = nullptr;
            }
        }
        m_Opening = false;
        m_StopWhenOpened = false;
        m_Attempt.reset();
        ++m_Generation;
    }
    delete m_Device;
    m_Device = nullptr;
    m_DeviceType = EegDeviceType::None;
}
