#include "common/eeg/VexoEegDevice.h"

#include "common/eeg/BaseEegDevice.h"
#include "common/eeg/EegDeviceFactory.h"

#include <QDebug>
#include <QThread>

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
}

bool VexoEegDevice::CreateDevice(const int& type)
{
    DeleteDevice();
    m_Device = EegDeviceFactory::Create(type, this);
    if (!m_Device)
        return false;
    m_DeviceType = type;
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
    const bool created = eeg.CreateDevice(type);
    if (type == EegDeviceType::QZD52)
        QThread::msleep(200);
    return created;
}

bool VexoEegDevice::Start(const QString& address)
{
    if (!m_Device)
        return false;

    bool connected = false;
    switch (m_DeviceType) {
    case EegDeviceType::Tarn:
    case EegDeviceType::TarnMap1:
    case EegDeviceType::TarnMap2:
    case EegDeviceType::NeuroPlayV1:
        connected = m_Device->ConnectToHost(address);
        break;
    default:
        // A port or device index; text that is no number gives 0.
        connected = m_Device->ConnectToPort(address.toInt());
        break;
    }
    if (!connected)
        return false;
    emit OnStarted();
    return true;
}

void VexoEegDevice::SetSampleRate(int hz)
{
    if (m_Device)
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
    return m_Device && m_Device->IsStarted();
}

bool VexoEegDevice::StartRecord(const QString& fileName, const QString& patientId)
{
    if (!m_Device || !m_Device->StartRecord(fileName, patientId))
        return false;
    emit OnStartRecord();
    return true;
}

void VexoEegDevice::StopRecord()
{
    if (!m_Device)
        return;
    m_Device->StopRecord();
    emit OnStopRecord();
}

void VexoEegDevice::Stop()
{
    if (m_Device) {
        qDebug() << "VexoEegDevice::Stop";
        m_Device->Stop();
    }
    emit OnStopped();
}

void VexoEegDevice::UpdateData()
{
    if (m_Device)
        m_Device->UpdateData();
}

void VexoEegDevice::DeleteDevice()
{
    delete m_Device;
    m_Device = nullptr;
    m_DeviceType = EegDeviceType::None;
}
