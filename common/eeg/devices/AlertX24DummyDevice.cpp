/*
 * Simulates the AlertX24 headset without hardware. Start runs a DataGeneratorThread at the
 * headset's sample rate, and each UpdateData call takes the packets it has made and emits them
 * under the headset's sample keys. A single-shot timer drives a random battery drain. The device
 * counts as connected from construction, so Start needs no connection step.
 */
#include "common/eeg/devices/AlertX24DummyDevice.h"

#include "common/eeg/DataGeneratorThread.h"
#include "common/eeg/VexoEegDevice.h"
#include "common/eeg/devices/AlertX24Device.h"
#include "common/platform/MonotonicTick.h"

#include <QRandomGenerator>
#include <QTimer>

AlertX24DummyDevice::AlertX24DummyDevice(VexoEegDevice* owner, const int& channelCount)
    : BaseEegDevice(owner, channelCount)
    , m_BatteryLevel(quint8(QRandomGenerator::global()->bounded(100)))
{
    m_IsConnected = true;
    m_BatteryStep.setParent(this);
    m_BatteryStep.setSingleShot(true);
    connect(&m_BatteryStep, &QTimer::timeout, this, [this] {
        // Steps down one percent per timeout and wraps from 0 back to 100, so the simulated
        // battery never stays empty.
        m_BatteryLevel = m_BatteryLevel == 0 ? 100 : quint8(m_BatteryLevel - 1);
        UpdateBatteryStatus();
    });
}

AlertX24DummyDevice::~AlertX24DummyDevice()
{
    if (m_IsConnected && m_IsStarted) {
        delete m_Generator;
        m_Generator = nullptr;
        m_IsStarted = false;
    }
    m_IsConnected = false;
    delete m_Generator;
    m_Generator = nullptr;
}

bool AlertX24DummyDevice::Start()
{
    if (m_IsConnected && !m_IsStarted) {
        // The new thread is made before the old one is deleted, and m_IsStarted follows whether it
        // actually runs.
        auto* generator = new DataGeneratorThread(GetSampleRate());
        delete m_Generator;
        m_Generator = generator;
        m_Generator->start();
        m_IsStarted = m_Generator->isRunning();
    }
    return m_IsStarted;
}

void AlertX24DummyDevice::Stop()
{
    if (!m_IsConnected || !m_IsStarted)
        return;
    DataGeneratorThread* generator = m_Generator;
    m_Generator = nullptr;
    // Packets made but not taken go with it.
    delete generator;
    m_IsStarted = false;
}

void AlertX24DummyDevice::UpdateBatteryStatus()
{
    if (!m_IsStarted)
        return;
    if (m_Owner)
        emit m_Owner->OnUpdateBatteryState(m_BatteryLevel);
    // A bound of 0 is raised to 1, which makes every delay 0.
    const quint32 bound = qMax<quint32>(1, m_BatteryDelayBound);
    const int delay = int(QRandomGenerator::global()->bounded(bound));
    // Each step lowers the level and reports again; after Stop the last step only lowers it.
    m_BatteryStep.start(delay);
}

void AlertX24DummyDevice::UpdateData()
{
    if (!m_IsStarted || !m_Generator)
        return;
    const QVector<AlertX24Packet> packets = m_Generator->TakeSamples();
    VEXO_EEG_DATA_LIST samples;
    for (const AlertX24Packet& packet : packets) {
        QMap<int, double> sample;
        for (int c = 0; c < AlertX24Packet::ChannelCount; ++c)
            sample.insert(c + 1, double(packet.Channel(c)));
        // Keys 1-24 hold the channels, 25 the device timestamp, 26 the local millisecond tick and
        // 27-29 the X, Y and Z tilts.
        sample.insert(25, double(packet.Timestamp()));
        sample.insert(26, double(MonotonicTick::Milliseconds()));
        for (int axis = 0; axis < 3; ++axis)
            sample.insert(27 + axis, double(packet.Tilt(axis)));
        samples.append(sample);
    }
    // An empty poll emits nothing.
    if (!samples.isEmpty() && m_Owner)
        emit m_Owner->OnUpdateData(m_Owner->GetDeviceType(), samples);
}

int AlertX24DummyDevice::GetSampleRate()
{
    return AlertX24Device::SampleRate;
}
