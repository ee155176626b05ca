#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

namespace qzd {

// The acquisition side of a simulated amplifier: it keeps the channel configuration of command 9,
// and between commands 1 and 2 it produces the sample packets the configuration asks for at
// their real rate (type 3 in the rate code's layout, type 11 in data mode 1), with a value per
// input that tests set, its own sample counter and a data-state packet every 100 ms. Owned by
// the amplifier and used under its lock.
class SimulatedStream
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kInputs = 52;

    SimulatedStream();

    // The value input k (the amplifier's numbering; 48 to 51 auxiliary) carries; sent as it is,
    // cut to 24 bits where the layout has 24-bit samples.
    void SetInputValue(int input, int32_t value);
    void SetCounter(uint32_t counter);
    void SetStatus(uint32_t status, uint16_t statusA = 0, uint16_t statusB = 0);
    void SetDataState(uint16_t a, uint16_t b);

    // Command 9: false, and nothing kept, for a payload that is not a configuration or whose
    // references were not mapped.
    bool Configure(const std::vector<uint8_t>& payload);
    // The configuration as last received: data mode, rate code, 24 channels, 24 references.
    std::vector<uint16_t> Configuration() const { return m_config; }
    void Start(Clock::time_point now);
    void Stop();
    bool Running() const { return m_running; }
    // Forgets what fell due while no one read, as an amplifier's buffer does on a closed stream.
    void Skip(Clock::time_point now);
    // Appends the packets that fell due up to now, framed.
    void Produce(Clock::time_point now, std::vector<uint8_t>& out);
    // The packets of one interval of stream time from the start, without a clock.
    void ProduceFor(std::chrono::microseconds elapsed, std::vector<uint8_t>& out);
    // Packets a second in the configured mode; 0 when the mode sends none.
    double PacketRate() const;

private:
    uint64_t Due(std::chrono::microseconds elapsed) const;
    void AppendEeg(std::vector<uint8_t>& out);
    void Append50kHz(std::vector<uint8_t>& out);
    int32_t InputValue(uint16_t input) const;

    std::vector<uint16_t> m_config;
    int32_t m_values[kInputs] = {};
    uint32_t m_counter = 1000;
    uint32_t m_status = 0;
    uint16_t m_statusA = 0;
    uint16_t m_statusB = 0;
    uint16_t m_stateA = 0;
    uint16_t m_stateB = 0;
    bool m_running = false;
    Clock::time_point m_start;
    uint64_t m_packetsSent = 0;
    uint64_t m_statesSent = 0;
    std::vector<uint8_t> m_payload;
};

} // namespace qzd
