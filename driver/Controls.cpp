// The amplifier's auxiliary functions: impedance measurement, test signal, output line, power
// supply and the screen's display mode and contrast; each one command with a short rule around it.
#include "QzdDevice.h"

#include "ModelTables.h"
#include "platform/Tick.h"

#include <cstdlib>

namespace qzd {

namespace {

constexpr uint16_t kImpedanceOn = 4;
constexpr uint16_t kImpedanceOff = 5;
constexpr uint16_t kTestOn = 6;
constexpr uint16_t kTestOff = 7;
constexpr uint16_t kOutput = 17;
constexpr uint16_t kSetContrast = 19;
constexpr uint16_t kGetContrast = 21;
constexpr uint16_t kGetImpedances = 55;
constexpr uint16_t kPowerOn = 84;
constexpr uint16_t kPowerOff = 85;
// 48 words of 4 bytes, 192 bytes in all.
constexpr int kImpedanceReply = 48 * 4;
constexpr uint32_t kScreenPauseMs = 200;

// Least significant byte first.
void PutU32(uint8_t* at, uint32_t value)
{
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
    at[2] = uint8_t(value >> 16);
    at[3] = uint8_t(value >> 24);
}

} // namespace

// The stored readings are cleared before the command. State 3 is set whether or not the amplifier
// answered, so the impedance page shows either way.
int CQZD::StartImpedance()
{
    {
        std::lock_guard<std::mutex> guard(m_recordsLock);
        if (m_dataMode == 1)
            return -2;
        for (int32_t& value : m_impedance)
            value = kNoValue;
    }
    const int result = Transact(kImpedanceOn, nullptr, 0, kImpedanceOn, nullptr, 0, nullptr, kReplyTimeoutMs);
    std::lock_guard<std::mutex> guard(m_recordsLock);
    m_state = 3;
    return result == 0 ? 0 : -2;
}

int CQZD::StopImpedance()
{
    // The amplifier acknowledges the end like the start.
    const int result = Transact(kImpedanceOff, nullptr, 0, kImpedanceOn, nullptr, 0, nullptr, kReplyTimeoutMs);
    // The readings are cleared and the page changes even when the stop got no answer.
    std::lock_guard<std::mutex> guard(m_recordsLock);
    for (int32_t& value : m_impedance)
        value = kNoValue;
    // Back to the data mode's page.
    m_state = m_dataMode == 1 ? 1 : 0;
    return result == 0 ? 0 : -2;
}

// The command goes out before the arguments are checked. Each of the caller's n slots is set to
// kNoValue first, so a failed or short reply leaves nothing stale. New readings are decoded only
// while acquiring, for the model's EEG channels, cut to n.
int CQZD::GetImpedance(int* values, int bytes)
{
    uint8_t reply[kMaxPayload];
    int length = 0;
    int result = Transact(kGetImpedances, nullptr, 0, kGetImpedances, reply, sizeof reply, &length, kReplyTimeoutMs);
    // Readings come only from a reply that holds all 48 words.
    const bool whole = result == 0 && length >= kImpedanceReply;
    if (!whole)
        result = -2;
    const int count = models::EegChannels(m_model.load());
    const int n = bytes / 4;
    if (!values || n <= 0)
        return -3;
    for (int i = 0; i < n; ++i)
        values[i] = kNoValue;
    if (!whole)
        return result;
    std::lock_guard<std::mutex> guard(m_recordsLock);
    // The last readings hold at most 48 entries, so a larger buffer clears no more.
    const int kept = n < 48 ? n : 48;
    for (int i = 0; i < kept; ++i)
        m_lastReadings[i] = kNoValue;
    if (!m_acquiring.load())
        return result;
    const int filled = n < count ? n : count;
    for (int i = 0; i < filled; ++i) {
        const uint8_t* at = reply + 4 * i;
        // Each word is two 16-bit little-endian halves, high half first: bytes 01 00 02 00 give (1
        // << 16) | 2 = 65538. All bits set marks a channel without a reading.
        const uint32_t raw = (uint32_t(at[0] | (at[1] << 8)) << 16) | uint32_t(at[2] | (at[3] << 8));
        int32_t reading = kNoValue;
        if (raw != 0xFFFFFFFFu) {
            // The reading is the distance from the channel's calibration offset: raw 65538 against
            // offset 65000 gives 538. A distance of kNoValue or more becomes kNoValue.
            const int64_t difference = std::llabs(int64_t(raw) - int64_t(m_calibration.impedanceOffsets[i]));
            reading = difference < kNoValue ? int32_t(difference) : kNoValue;
        }
        values[i] = reading;
        m_lastReadings[i] = reading;
    }
    return result;
}

int CQZD::StartTest(int kind)
{
    {
        std::lock_guard<std::mutex> guard(m_recordsLock);
        if (m_dataMode == 1)
            return -2;
    }
    // The unsigned cast also turns any negative kind into a rejection. A device in data mode 1
    // answers -2 before the kind is checked.
    if (unsigned(kind) > 2)
        return -3;
    uint8_t payload[4];
    PutU32(payload, uint32_t(kind));
    const int result = Transact(kTestOn, payload, sizeof payload, kTestOn, nullptr, 0, nullptr, kReplyTimeoutMs);
    std::lock_guard<std::mutex> guard(m_recordsLock);
    m_state = 2;
    return result == 0 ? 0 : -2;
}

int CQZD::StopTest()
{
    const int result = Transact(kTestOff, nullptr, 0, kTestOff, nullptr, 0, nullptr, kReplyTimeoutMs);
    std::lock_guard<std::mutex> guard(m_recordsLock);
    m_state = m_dataMode == 1 ? 1 : 0;
    return result == 0 ? 0 : -2;
}

int CQZD::SetOut(int on)
{
    uint8_t payload[4];
    // Only the low byte counts, so 256 switches the output off.
    PutU32(payload, (on & 0xFF) != 0 ? 1 : 0);
    return Transact(kOutput, payload, sizeof payload, kOutput, nullptr, 0, nullptr, kReplyTimeoutMs) == 0 ? 0 : -2;
}

int CQZD::PowerSupply(int on)
{
    // Only the low 16 bits count, so 65536 turns the power off.
    const uint16_t command = (on & 0xFFFF) != 0 ? kPowerOn : kPowerOff;
    return Transact(command, nullptr, 0, command, nullptr, 0, nullptr, kReplyTimeoutMs) == 0 ? 0 : -2;
}

int CQZD::SetDisplayMode(int mode)
{
    if (mode != 0 && mode != 1)
        return -3;
    std::lock_guard<std::mutex> guard(m_recordsLock);
    // Mode 0 makes SetContrast and GetContrast refuse and lets Stop blank the screen.
    m_displayMode = mode;
    return 0;
}

int CQZD::SetContrast(int value)
{
    {
        std::lock_guard<std::mutex> guard(m_recordsLock);
        if (m_displayMode == 0)
            return -2;
        // The screen takes a change at most every 200 ms, uploads and contrast alike.
        if (TickCount() - m_lastScreenUpdate <= kScreenPauseMs)
            return -2;
    }
    int result = -3;
    // The unsigned cast rejects negatives and anything above 255 alike.
    if (unsigned(value) <= 255) {
        const uint8_t payload[2] = {uint8_t(value), 0};
        result = Transact(kSetContrast, payload, sizeof payload, kSetContrast, nullptr, 0, nullptr, kReplyTimeoutMs) == 0
                     ? 0
                     : -2;
    }
    // The time is taken even after a rejected value or a failed command, so any attempt starts a
    // new 200 ms pause; a call exactly 200 ms later is still refused.
    std::lock_guard<std::mutex> guard(m_recordsLock);
    m_lastScreenUpdate = TickCount();
    return result;
}

int CQZD::GetContrast(int* out)
{
    {
        std::lock_guard<std::mutex> guard(m_recordsLock);
        if (m_displayMode == 0)
            return -2;
    }
    uint8_t reply[2] = {};
    int length = 0;
    if (Transact(kGetContrast, nullptr, 0, kGetContrast, reply, sizeof reply, &length, kReplyTimeoutMs) != 0)
        return -2;
    // A reply without its value is no answer.
    if (length < 2)
        return -2;
    if (out)
        *out = reply[0] | (reply[1] << 8);
    return 0;
}

} // namespace qzd
