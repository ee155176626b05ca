// The amplifier's data path: data mode and channel configuration, start and stop, the decoding of
// the stream packets into the frame ring on the reader thread, and the records handed out.
#include "QzdDevice.h"

#include "ModelTables.h"

#include <cstring>

namespace qzd {

namespace {

constexpr uint16_t kStartAcquisition = 1;
constexpr uint16_t kStopAcquisition = 2;
constexpr uint16_t kChannelConfig = 9;

constexpr float kEegCount = 4.8828127e-8f;  // 0.8192 V / 2^24
constexpr float kAuxCount = 2.9802325e-7f;  // 5 V / 2^24
constexpr float kEegSpan = 0.8192f;
constexpr float kAuxSpan = 5.0f;

} // namespace

int CQZD::SetDataMode(int mode, const QZDChannelConfig* config)
{
    if (m_acquiring.load())
        return -2;
    if (unsigned(mode) > 3 || !config)
        return -3;
    std::lock_guard<std::mutex> guard(m_recordsLock);
    // A test signal or impedance measurement keeps its state. Only data mode 1 has a page of its
    // own: modes 2 and 3 show the plain page, not the test signal's or impedance's.
    if (m_state != 2 && m_state != 3)
        m_state = mode == 1 ? 1 : 0;
    m_dataMode = mode;
    m_configPayload[0] = uint16_t(mode);
    m_configPayload[1] = config->rateCode;
    m_rateCode = config->rateCode;
    std::memcpy(m_configPayload + 2, config->channels, sizeof config->channels);
    std::memcpy(m_configPayload + 26, config->references, sizeof config->references);
    m_setup.rateCode = m_rateCode;
    std::memcpy(m_setup.channels, config->channels, sizeof m_setup.channels);
    std::memcpy(m_setup.references, config->references, sizeof m_setup.references);
    m_frameRing.Clear();
    return 0;
}

int CQZD::GetDataMode(int* mode)
{
    if (!mode)
        return -3;
    std::lock_guard<std::mutex> guard(m_recordsLock);
    *mode = m_dataMode;
    return 0;
}

int CQZD::SendChannelConfig()
{
    uint16_t payload[50];
    {
        std::lock_guard<std::mutex> guard(m_recordsLock);
        std::memcpy(payload, m_configPayload, sizeof payload);
    }
    uint8_t bytes[100];
    MapChannelConfig(payload, bytes);
    return Transact(kChannelConfig, bytes, sizeof bytes, kChannelConfig, nullptr, 0, nullptr, kReplyTimeoutMs) == 0
               ? 0
               : -2;
}

int CQZD::Start()
{
    if (m_acquiring.load())
        return 0;
    StartDisplay();
    {
        std::lock_guard<std::mutex> guard(m_recordsLock);
        m_dataState[0] = m_dataState[1] = 0;
        std::memset(m_lastReadings, 0, sizeof m_lastReadings);
    }
    // An amplifier still acquiring from before is stopped first; whether it answers does not matter.
    Transact(kStopAcquisition, nullptr, 0, kStopAcquisition, nullptr, 0, nullptr, kStopTimeoutMs);
    {
        std::lock_guard<std::mutex> guard(m_recordsLock);
        m_frameRing.Clear();
    }
    SendChannelConfig();
    {
        std::lock_guard<std::mutex> guard(m_recordsLock);
        m_counters = CounterState();
    }
    StartReader();
    if (Transact(kStartAcquisition, nullptr, 0, kStartAcquisition, nullptr, 0, nullptr, kStartTimeoutMs) != 0) {
        StopReader();
        return -2;
    }
    m_acquiring = true;
    return 0;
}

int CQZD::Stop()
{
    if (!m_acquiring.load()) {
        // A start that got no reply left its display thread running.
        EndDisplay();
        return 0;
    }
    const int replied = Transact(kStopAcquisition, nullptr, 0, kStopAcquisition, nullptr, 0, nullptr, kStopTimeoutMs);
    StopReader();
    m_acquiring = false;
    {
        std::lock_guard<std::mutex> guard(m_recordsLock);
        m_dataState[0] = m_dataState[1] = 0;
    }
    EndDisplay();
    int displayMode = 0;
    {
        std::lock_guard<std::mutex> guard(m_recordsLock);
        displayMode = m_displayMode;
    }
    if (displayMode == 0)
        BlankScreen();
    return replied == 0 ? 0 : -2;
}

void CQZD::HandleStreamPacket(uint16_t type, const uint8_t* payload, int n)
{
    std::lock_guard<std::mutex> guard(m_recordsLock);
    m_setup.model = m_model;
    m_setup.calibration = &m_calibration;
    if (type == 3) {
        if (m_dataMode != 0)
            return;
        int32_t frame[kFrameWords];
        if (!DecodeEegFrame(payload, n, m_setup, m_counters, frame))
            return;
        // A full ring drops the newest record; its counter shows the caller the gap.
        if (m_frameRing.Free() >= kFrameBytes)
            m_frameRing.Write(frame, kFrameBytes);
    } else if (type == 8) {
        if (!m_acquiring.load() || n < kDataStatePayload)
            return;
        m_dataState[0] = 2 * int32_t(payload[0] | (payload[1] << 8));
        m_dataState[1] = 2 * int32_t(payload[2] | (payload[3] << 8));
    } else if (type == 11) {
        // The ring holds one kind of record at a time: 50 kHz records in data mode 1 only, so
        // that a stray one never shifts the frames of another mode.
        if (m_dataMode != 1)
            return;
        int32_t records[k50kHzGroups][k50kHzWords];
        if (!Decode50kHzFrame(payload, n, m_setup, m_counters, records))
            return;
        for (const auto& record : records) {
            if (m_frameRing.Free() >= k50kHzBytes)
                m_frameRing.Write(record, k50kHzBytes);
        }
    }
}

int CQZD::ReadData(void* buffer, int bytes)
{
    return ReadRecords(buffer, bytes, false);
}

int CQZD::ReadCompact(void* buffer, int bytes)
{
    return ReadRecords(buffer, bytes, true);
}

int CQZD::ReadRecords(void* buffer, int bytes, bool compact)
{
    if (!buffer || bytes < 0)
        return -3;
    int mode = 0;
    int model = 255;
    {
        std::lock_guard<std::mutex> guard(m_recordsLock);
        mode = m_dataMode;
        model = m_model;
    }
    if (compact) {
        // Compact records are made from frames; the 50 kHz records have none to give. The
        // device's data mode stays, so the reader keeps decoding the frames that arrive.
        if (mode == 1)
            return 0;
        mode = 2;
    }
    const int size = models::RecordBytes(mode, model);
    if (size == 0)
        return 0;
    const uint32_t unit = mode == 1 ? k50kHzBytes : kFrameBytes;
    const int wanted = bytes / size;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    int written = 0;
    int32_t words[kFrameWords];
    while (written < wanted && m_frameRing.Used() >= unit) {
        if (m_frameRing.Read(words, unit) != unit)
            break;
        WriteRecord(mode, model, words, out + size_t(written) * size_t(size));
        ++written;
    }
    return written * size;
}

int CQZD::GetProperty(float* out)
{
    if (!out)
        return -3;
    float rate = 0;
    {
        std::lock_guard<std::mutex> guard(m_recordsLock);
        rate = models::SamplingRate(m_dataMode, m_rateCode);
    }
    out[0] = rate;
    out[1] = rate;
    out[2] = kEegCount;
    out[3] = kAuxCount;
    out[4] = kEegSpan;
    out[5] = kAuxSpan;
    return 0;
}

int CQZD::GetDataState(QZDDataState* inout)
{
    if (!inout || inout->recordSize <= 4)
        return -3;
    uint32_t counters[2] = {};
    if (!GetStreamStatus(counters))
        counters[0] = counters[1] = 0;
    if (inout->recordSize != int32_t(sizeof(QZDDataState)))
        return -2;
    inout->ringCapacity = int32_t(m_frameRing.Capacity());
    inout->ringUsed = int32_t(m_frameRing.Used());
    inout->streamCounters[0] = int32_t(counters[0]);
    inout->streamCounters[1] = int32_t(counters[1]);
    std::lock_guard<std::mutex> guard(m_recordsLock);
    inout->dataStateCounters[0] = m_dataState[0];
    inout->dataStateCounters[1] = m_dataState[1];
    return 0;
}

} // namespace qzd
