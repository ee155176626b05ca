/*
 * Generates the byte stream that a streaming amplifier sends, paced by the time since Start. Due
 * turns elapsed microseconds into a packet count at PacketRate, and ProduceFor appends framed data
 * packets (type 3, or type 11 in the 50 kHz mode) until that count is reached, plus a type-8 state
 * packet every 100 ms. Skip moves both counts to the present without producing anything, so the
 * backlog is dropped. Configure accepts 50 little-endian words: word 0 is the mode, word 1 the
 * rate code, words 2 on the input order and words 26 on the references.
 */
#include "platform/SimulatedStreaming.h"

#include "platform/SimulatedAmplifier.h"

namespace qzd {

namespace {

// Indexed by the rate code in config word 1; a code of 7 or more gives rate 0 and no data packets.
const double kRates[7] = {10000, 5000, 2000, 1000, 500, 250, 125};
// A 50 kHz packet holds 16 sample times.
constexpr double k50kHzPackets = 50000.0 / 16;
constexpr int kStateIntervalUs = 100000;

void PutU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

// The high half goes first, each half little-endian: 0x00010002 becomes 01 00 02 00.
void PutHalves(std::vector<uint8_t>& out, uint32_t value)
{
    PutU16(out, uint16_t(value >> 16));
    PutU16(out, uint16_t(value));
}

// Big-endian, truncated to 24 bits: -1 becomes FF FF FF.
void PutBig24(std::vector<uint8_t>& out, int32_t value)
{
    out.push_back(uint8_t(uint32_t(value) >> 16));
    out.push_back(uint8_t(uint32_t(value) >> 8));
    out.push_back(uint8_t(value));
}

} // namespace

// All-zero configuration means mode 0 with rate code 0, so 10000 packets a second.
SimulatedStream::SimulatedStream() : m_config(50, 0)
{
}

void SimulatedStream::SetInputValue(int input, int32_t value)
{
    if (input >= 0 && input < kInputs)
        m_values[input] = value;
}

void SimulatedStream::SetCounter(uint32_t counter)
{
    m_counter = counter;
}

void SimulatedStream::SetStatus(uint32_t status, uint16_t statusA, uint16_t statusB)
{
    m_status = status;
    m_statusA = statusA;
    m_statusB = statusB;
}

void SimulatedStream::SetDataState(uint16_t a, uint16_t b)
{
    m_stateA = a;
    m_stateB = b;
}

bool SimulatedStream::Configure(const std::vector<uint8_t>& payload)
{
    // A rejected payload leaves the previous configuration in place.
    if (payload.size() != 100)
        return false;
    std::vector<uint16_t> words(50);
    for (size_t k = 0; k < words.size(); ++k)
        words[k] = uint16_t(payload[2 * k] | (payload[2 * k + 1] << 8));
    if (words[0] > 3)
        return false;
    // References arrive mapped: in the amplifier's numbering or 255, within the first eight
    // inputs for the four of the 50 kHz mode.
    const int mapped = words[0] == 0 ? 24 : words[0] == 1 ? 4 : 0;
    const uint16_t limit = words[0] == 0 ? 48 : 8;
    for (int i = 0; i < mapped; ++i) {
        const uint16_t reference = words[size_t(26 + i)];
        if (reference != 255 && reference >= limit)
            return false;
    }
    m_config = words;
    return true;
}

double SimulatedStream::PacketRate() const
{
    if (m_config[0] == 1)
        return k50kHzPackets;
    const uint16_t code = m_config[1];
    return code < 7 ? kRates[code] : 0;
}

// Restarts the packet and state counts but not m_counter, so counter values continue across runs.
void SimulatedStream::Start(Clock::time_point now)
{
    m_running = true;
    m_start = now;
    m_packetsSent = 0;
    m_statesSent = 0;
}

void SimulatedStream::Stop()
{
    m_running = false;
}

uint64_t SimulatedStream::Due(std::chrono::microseconds elapsed) const
{
    // At code 3 (1000 a second), 2500 µs gives 2 packets; in the 50 kHz mode (3125 a second), 1 ms
    // gives 3.
    return elapsed.count() <= 0 ? 0 : uint64_t(double(elapsed.count()) * PacketRate() / 1e6);
}

void SimulatedStream::Skip(Clock::time_point now)
{
    if (!m_running)
        return;
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - m_start);
    m_packetsSent = Due(elapsed);
    m_statesSent = uint64_t(elapsed.count() / kStateIntervalUs);
}

void SimulatedStream::Produce(Clock::time_point now, std::vector<uint8_t>& out)
{
    if (m_running)
        ProduceFor(std::chrono::duration_cast<std::chrono::microseconds>(now - m_start), out);
}

void SimulatedStream::ProduceFor(std::chrono::microseconds elapsed, std::vector<uint8_t>& out)
{
    const uint64_t due = Due(elapsed);
    while (m_packetsSent < due) {
        if (m_config[0] == 1)
            Append50kHz(out);
        else
            AppendEeg(out);
        ++m_packetsSent;
    }
    // One state packet per full 100 ms: after 250 ms, two have been sent.
    const uint64_t states = elapsed.count() <= 0 ? 0 : uint64_t(elapsed.count() / kStateIntervalUs);
    for (; m_statesSent < states; ++m_statesSent) {
        m_payload.clear();
        PutU16(m_payload, m_stateA);
        PutU16(m_payload, m_stateB);
        const std::vector<uint8_t> packet = SimulatedAmplifier::Frame(8, m_payload);
        out.insert(out.end(), packet.begin(), packet.end());
    }
}

int32_t SimulatedStream::InputValue(uint16_t input) const
{
    // Out-of-range inputs, such as an unmapped 255, read as 0.
    return input < kInputs ? m_values[input] : 0;
}

void SimulatedStream::AppendEeg(std::vector<uint8_t>& out)
{
    m_payload.clear();
    const uint16_t code = m_config[1];
    // Codes 0 and 1 send 16 or 24 configured inputs as 3-byte big-endian values; every other code
    // sends all inputs as 32-bit halves.
    if (code == 0 || code == 1) {
        // 24-bit packets carry the configured inputs in their order.
        const int count = code == 0 ? 16 : 24;
        for (int i = 0; i < count; ++i)
            PutBig24(m_payload, InputValue(m_config[2 + i]));
    } else {
        for (int k = 0; k < kInputs; ++k)
            PutHalves(m_payload, uint32_t(m_values[k]));
    }
    PutHalves(m_payload, m_status);
    // The counter advances once per packet.
    PutHalves(m_payload, m_counter++);
    const std::vector<uint8_t> packet = SimulatedAmplifier::Frame(3, m_payload);
    out.insert(out.end(), packet.begin(), packet.end());
}

void SimulatedStream::Append50kHz(std::vector<uint8_t>& out)
{
    m_payload.clear();
    // Each of the 16 groups is four 24-bit inputs plus the low bytes of the counter and status, 14
    // bytes, so 224 bytes before the two status words; the counter advances 16 times per packet.
    for (int group = 0; group < 16; ++group) {
        for (int k = 0; k < 4; ++k)
            PutBig24(m_payload, InputValue(m_config[2 + k]));
        m_payload.push_back(uint8_t(m_counter++));
        m_payload.push_back(uint8_t(m_status));
    }
    PutU16(m_payload, m_statusA);
    PutU16(m_payload, m_statusB);
    const std::vector<uint8_t> packet = SimulatedAmplifier::Frame(11, m_payload);
    out.insert(out.end(), packet.begin(), packet.end());
}

} // namespace qzd
