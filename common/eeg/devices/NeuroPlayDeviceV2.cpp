/*
 * Wraps a headset reached through a plugin library. The constructor loads the plugin and
 * subscribes to its discovery notifier, Start runs discovery and waits for a device, and
 * UpdateData then drains that device's samples on every poll. Samples go out as per-sample maps
 * and, while recording, as rows handed to m_Record, which writes BDF through m_BdfWriter. Only the
 * device at index 0 of the discovery list is used, and every lookup goes through GetDevice, so a
 * failed plugin load leaves Start, polling and battery updates without effect.
 */
#include "common/eeg/devices/NeuroPlayDeviceV2.h"

#include "common/eeg/VexoEegDevice.h"
#include "common/platform/CriticalMessage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>

namespace {

const QString LoadFailedTitle = QStringLiteral("Failed to load plugin");

} // namespace

// A failed load, or a plugin without a discovery object or notifier, shows a message and leaves
// m_Discovery null; the object still exists, but Start refuses.
NeuroPlayDeviceV2::NeuroPlayDeviceV2(VexoEegDevice* owner)
    : BaseEegDevice(owner, NeuroPlayRecord::ChannelCount)
    , m_PluginLoader(QString::fromLatin1(PluginName))
{
    m_AverageCount = 10;
    m_MaxLostSignalCount = 50;
    m_UseEdf = false;
    m_RecordingId = QStringLiteral("Corvantish EEG NeuroPlay record");
    // Registering the pointer type lets the queued connections below carry it between threads.
    qRegisterMetaType<NeuroPlayDevice*>("NeuroPlayDevice*");

    if (!m_PluginLoader.load()) {
        CriticalMessage::Show(LoadFailedTitle,
                              QStringLiteral("Failed to load plugin 'NeuroPlayQt.dll'.\nCheck this file please..."));
        return;
    }
    m_Discovery = qobject_cast<NeuroPlayDiscovery*>(m_PluginLoader.instance());
    QObject* notifier = m_Discovery ? m_Discovery->notifier() : nullptr;
    if (!m_Discovery || !notifier) {
        m_Discovery = nullptr;
        CriticalMessage::Show(LoadFailedTitle, QStringLiteral("Failed to load plugin 'NeuroPlayQt.dll'.\n"
                                                              "NeuroPlay discovery is not found."));
        return;
    }
    // The plugin may report from a thread of its own: the queued connections bring its
    // signals to this device's thread.
    connect(notifier, SIGNAL(deviceReady(NeuroPlayDevice*)), this, SLOT(OnDeviceReady(NeuroPlayDevice*)),
            Qt::QueuedConnection);
    connect(notifier, SIGNAL(discoveryFinished()), this, SLOT(OnDiscoveryFinished()), Qt::QueuedConnection);
}

// Acquisition is stopped while the plugin is still loaded, and the notifier is detached before
// unloading so that its signals no longer reach this object.
NeuroPlayDeviceV2::~NeuroPlayDeviceV2()
{
    Disconnect();
    if (m_Discovery) {
        if (QObject* notifier = m_Discovery->notifier())
            notifier->disconnect(this);
    }
    m_Discovery = nullptr;
    if (m_PluginLoader.isLoaded())
        m_PluginLoader.unload();
}

// Refuses when already connected or started, or when there is no plugin. m_SampleCounter restarts
// at zero for each new session.
bool NeuroPlayDeviceV2::Start()
{
    if (m_IsConnected || m_IsStarted || !m_Discovery)
        return false;
    m_Ready = false;
    m_Discovery->startDiscovery(DiscoveryTimeoutMs);
    QElapsedTimer waited;
    waited.start();
    // Sleeping in 10 ms steps while processing events lets a queued deviceReady or
    // discoveryFinished signal arrive and set m_Ready. After ReadyWaitMs the loop ends anyway, and
    // GetDevice alone decides whether there is a device to start.
    while (!m_Ready && waited.elapsed() < ReadyWaitMs) {
        QThread::msleep(10);
        QCoreApplication::processEvents();
    }
    NeuroPlayDevice* device = GetDevice(0);
    if (!device)
        return false;
    device->startAcquisition();
    m_IsConnected = true;
    m_IsStarted = true;
    m_SampleCounter = 0;
    return true;
}

void NeuroPlayDeviceV2::Stop()
{
    Disconnect();
}

// The recording is stopped first, then acquisition and discovery, and only after that are the
// buffers cleared.
void NeuroPlayDeviceV2::Disconnect()
{
    if (!m_IsConnected || !m_Discovery)
        return;
    if (m_IsStarted) {
        StopRecord();
        m_IsStarted = false;
    }
    if (NeuroPlayDevice* device = GetDevice(0))
        device->stopAcquisition();
    m_Discovery->stopDiscovery();
    ClearBuffers();
    m_IsConnected = false;
}

// Reads a fresh level on each call; nothing is emitted when no device is found.
void NeuroPlayDeviceV2::UpdateBatteryStatus()
{
    if (!m_IsStarted || !m_Owner)
        return;
    NeuroPlayDevice* device = GetDevice(0);
    if (!device)
        return;
    m_BatteryLevel = device->batteryLevel();
    emit m_Owner->OnUpdateBatteryState(m_BatteryLevel);
}

void NeuroPlayDeviceV2::UpdateData()
{
    NeuroPlayDevice* device = GetDevice(0);
    if (!device)
        return;
    const int channels = device->channelInfo().channelCount;
    VEXO_EEG_DATA_LIST samples;
    // A headset reporting no channels has no frames to read; one reporting more than eight
    // fills the eight channels of a row.
    if (channels > 0) {
        const int used = std::min(channels, NeuroPlayRecord::ChannelCount);
        // A null mutex pointer makes the locker lock nothing, so the record mutex is held only
        // while recording.
        QMutexLocker lock(m_IsRecording ? &m_RecordMutex : nullptr);
        // Reads until the device returns nothing or less than one whole frame, with values
        // interleaved frame by frame: with eight channels, a count of 40 gives five frames, and a
        // count of 7 ends the loop.
        for (;;) {
            m_ReadBuffer.fill(0.0);
            const int count = std::min(device->readSamples(m_ReadBuffer.data(), ReadCapacity), ReadCapacity);
            if (count <= 0)
                break;
            const int frames = count / channels;
            if (frames <= 0)
                break;
            for (int f = 0; f < frames; ++f) {
                const double* frame = m_ReadBuffer.data() + f * channels;
                QMap<int, double> map;
                NeuroPlayRow row;
                row.time = m_SampleCounter;
                for (int c = 0; c < used; ++c) {
                    map.insert(c + 1, frame[c]);
                    // The recorded row is scaled by a thousand, while the emitted map keeps the
                    // device's value; channels past the eighth are stepped over and stored
                    // nowhere.
                    row.channels[size_t(c)] = frame[c] * 1000.0;
                }
                // Key 10 carries the running sample index, which also serves as the row's time.
                map.insert(10, double(m_SampleCounter));
                samples.append(map);
                ++m_SampleCounter;
                if (m_IsRecording)
                    m_Record.Append(row, m_BdfWriter, m_Scale);
            }
        }
    }
    // Maps are built in every mode and discarded unless the per-sample mode is set. EmitSamples is
    // called on every poll that finds a device, even with empty lists.
    if (!(m_DataMode & PerSampleList))
        samples.clear();
    EmitSamples(VEXO_EEG_DATA_LIST(), samples);
}

void NeuroPlayDeviceV2::SetDefaultEdfData()
{
    m_BdfWriter.SetRecordingId(m_RecordingId);
    BaseEegDevice::SetDefaultEdfData();
}

int NeuroPlayDeviceV2::GetSampleRate()
{
    return m_SampleRate;
}

const EdfChannelInfo* NeuroPlayDeviceV2::GetChannelsInfo(int* count)
{
    return NeuroPlayRecord::ChannelsInfo(count);
}

void NeuroPlayDeviceV2::FlushRecord()
{
    m_Record.Flush(m_BdfWriter, m_Scale);
    m_BdfWriter.Close();
}

void NeuroPlayDeviceV2::ClearBuffers()
{
    m_Record.Clear();
}

// QList::value returns null for an index past the end, so an empty discovery list yields null.
NeuroPlayDevice* NeuroPlayDeviceV2::GetDevice(int index)
{
    if (!m_Discovery || index < 0)
        return nullptr;
    const QList<NeuroPlayDevice*> devices = m_Discovery->foundDevices();
    return devices.value(index, nullptr);
}

// Either signal ends Start's wait, and which one came is not kept.
void NeuroPlayDeviceV2::OnDeviceReady(NeuroPlayDevice*)
{
    m_Ready = true;
}

void NeuroPlayDeviceV2::OnDiscoveryFinished()
{
    m_Ready = true;
}
