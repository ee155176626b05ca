/*
 * Exposes simulated amplifiers as a USB bus. FromSetting parses the environment setting into one
 * SimulatedAmplifier per valid "amp" or "foreign" item, giving each the path "/sim/qzd/N" and
 * applying its faults and setup. The bus keeps shared pointers in m_attached under m_lock.
 * InterfacePaths and Open consider only amplifiers whose Present() is true, and each
 * SimulatedTransport forwards every call straight to its amplifier, which shares ownership with
 * the bus. MakeSystemBus reads the variable, and an unset variable yields an empty bus.
 */
#include "platform/SimulatedBus.h"

#include "AmplifierId.h"
#include "platform/Transport.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace qzd {

namespace {

class SimulatedTransport : public Transport
{
public:
    explicit SimulatedTransport(std::shared_ptr<SimulatedAmplifier> amplifier)
        : m_amplifier(std::move(amplifier))
    {
    }

    bool DeviceDescriptor(uint8_t out[18]) override { return m_amplifier->Descriptor(out); }
    bool OpenStream(uint32_t& handle) override { return m_amplifier->OpenStream(handle); }
    bool CloseStream(uint32_t handle) override { return m_amplifier->CloseStream(handle); }
    bool ReadStream(uint32_t handle, uint8_t* buffer, int size, int& returned) override
    {
        return m_amplifier->ReadStream(handle, buffer, size, returned);
    }
    bool StreamStatus(uint32_t handle, uint32_t counters[2]) override
    {
        return m_amplifier->StreamStatus(handle, counters);
    }
    bool WritePacket(const uint8_t* bytes, int length) override
    {
        return m_amplifier->WritePacket(bytes, length);
    }

private:
    std::shared_ptr<SimulatedAmplifier> m_amplifier;
};

// A whole decimal number within [low, high], or nothing.
bool ParseNumber(const std::string& text, int low, int high, int& value)
{
    // At most six digits keeps atoi within int. An empty text fails, so "delay=" is rejected, as
    // are signs and spaces.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::atoi(text.c_str());
    return value >= low && value <= high;
}

// std::getline drops a trailing empty part: "5/7/" gives two parts and "" gives none.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    return parts;
}

// The setting's options for boot mode, the model answer and the memory.
struct SimulatedSetup
{
    // Defaults of -1 mean the option was not given; only failWritesAfter is passed on unchanged,
    // and -1 there means writes never fail.
    bool boot = false;
    bool noModel = false;
    bool pattern = false;
    int failWritesAfter = -1;
    int tooLarge = -1;
    int status = -1;
    std::vector<int> noReply;
    std::vector<int> noReplyOnce;
    std::vector<uint32_t> impedances;
    std::vector<std::pair<bool, SimulatedAmplifierMemory::Area>> areas;  // true: blank

    // A false return makes FromSetting drop the whole amplifier item.
    bool Parse(const std::string& key, const std::string& value, bool hasValue)
    {
        // Flags count only without '=': "boot=1" falls through every test and returns false at the
        // blank/corrupt check.
        if (!hasValue && key == "boot")
            return boot = true;
        if (!hasValue && key == "nomodel")
            return noModel = true;
        if (!hasValue && key == "pattern")
            return pattern = true;
        if (key == "toolarge")
            return ParseNumber(value, 0, 51, tooLarge);
        if (key == "status")
            return ParseNumber(value, 0, 65535, status);
        // Repeated keys add up, so "noreply=5:noreply=7" silences both commands.
        if (key == "noreply" || key == "noreplyonce") {
            int command = 0;
            if (!ParseNumber(value, 0, 65535, command))
                return false;
            (key == "noreply" ? noReply : noReplyOnce).push_back(command);
            return true;
        }
        if (key == "impedance") {
            // Words of the impedance reply, '/'-separated; 4294967295 is no reading.
            for (const std::string& word : Split(value, '/')) {
                if (word.empty() || word.size() > 10 || word.find_first_not_of("0123456789") != std::string::npos)
                    return false;
                const unsigned long long number = std::strtoull(word.c_str(), nullptr, 10);
                if (number > 0xFFFFFFFFull)
                    return false;
                impedances.push_back(uint32_t(number));
            }
            // Repeated impedance keys append, and the limit of 48 applies to the total. An empty
            // value gives no words and fails.
            return !impedances.empty() && impedances.size() <= 48;
        }
        if (key == "failwrites")
            return ParseNumber(value, 0, 1000, failWritesAfter);
        if (key != "blank" && key != "corrupt")
            return false;
        static const std::pair<const char*, SimulatedAmplifierMemory::Area> names[] = {
            {"user", SimulatedAmplifierMemory::Area::UserData},
            {"production", SimulatedAmplifierMemory::Area::Production},
            {"calibration", SimulatedAmplifierMemory::Area::Calibration},
            {"bootloader", SimulatedAmplifierMemory::Area::Bootloader}};
        for (const auto& name : names) {
            if (value == name.first) {
                areas.emplace_back(key == "blank", name.second);
                return true;
            }
        }
        return false;
    }

    // The options are applied after SetFaults. Memory changes run inside WithMemory, under the
    // amplifier's own lock.
    void Apply(SimulatedAmplifier& amplifier) const
    {
        amplifier.SetBootMode(boot);
        if (noModel)
            amplifier.SetNoReply(22);
        // The driver tests' values: input k carries 1000 + k.
        if (pattern) {
            for (int k = 0; k < SimulatedStream::kInputs; ++k)
                amplifier.SetInputValue(k, 1000 + k);
        }
        // A sample above the 24-bit range, which 32-bit frames mark as missing.
        if (tooLarge >= 0)
            amplifier.SetInputValue(tooLarge, 0x7FFFFF);
        if (status >= 0)
            amplifier.SetStatus(uint32_t(status));
        for (int command : noReply)
            amplifier.SetNoReply(uint16_t(command));
        for (int command : noReplyOnce)
            amplifier.SetNoReplyOnce(uint16_t(command));
        if (!impedances.empty()) {
            // The words given fill the front and the rest stay no reading: "impedance=5/7" gives
            // 5, 7 and 46 words of 0xFFFFFFFF.
            std::vector<uint32_t> words(48, 0xFFFFFFFFu);
            std::copy(impedances.begin(), impedances.end(), words.begin());
            amplifier.SetImpedanceWords(words);
        }
        amplifier.WithMemory([this](SimulatedAmplifierMemory& memory) {
            for (const auto& area : areas) {
                if (area.first)
                    memory.Blank(area.second);
                else
                    memory.Corrupt(area.second);
            }
            // This is always called, so an absent failwrites resets the limit to -1.
            memory.FailWritesAfter(failWritesAfter);
        });
    }
};

} // namespace

// A null setting gives an empty bus.
std::unique_ptr<SimulatedBus> SimulatedBus::FromSetting(const char* setting)
{
    auto bus = std::make_unique<SimulatedBus>();
    if (!setting)
        return bus;
    int index = 0;
    for (const std::string& item : Split(setting, ',')) {
        const std::vector<std::string> words = Split(item, ':');
        // Items that are neither "amp" nor "foreign" are skipped before an index is taken, so in
        // "x,amp" the amplifier gets "/sim/qzd/0".
        if (words.empty() || (words[0] != "amp" && words[0] != "foreign"))
            continue;
        int model = 2;
        SimulatedFaults faults;
        SimulatedSetup setup;
        bool valid = true;
        // Parsing stops at the first invalid word.
        for (size_t i = 1; i < words.size() && valid; ++i) {
            const std::string& word = words[i];
            const size_t equals = word.find('=');
            const std::string key = word.substr(0, equals);
            const std::string value = equals == std::string::npos ? std::string() : word.substr(equals + 1);
            if (key == "silent" && equals == std::string::npos)
                faults.silent = true;
            else if (key == "badcrc" && equals == std::string::npos)
                faults.badCrc = true;
            else if (key == "model")
                valid = ParseNumber(value, 0, 3, model);
            else if (key == "delay")
                valid = ParseNumber(value, 0, 60000, faults.delayMs);
            else if (key == "split")
                valid = ParseNumber(value, 1, 65536, faults.splitBytes);
            else if (key == "junk")
                valid = ParseNumber(value, 0, 4096, faults.junkBytes);
            else if (key == "hangafter")
                valid = ParseNumber(value, 0, 600000, faults.hangAfterMs);
            else
                valid = setup.Parse(key, value, equals != std::string::npos);
        }
        // The index is taken before the validity check, so an invalid item still uses up its
        // number: in "amp:model=9,amp" the second amplifier is "/sim/qzd/1".
        const std::string path = "/sim/qzd/" + std::to_string(index++);
        if (!valid)
            continue;
        auto amplifier = words[0] == "amp" ? bus->Attach(path, model) : bus->AttachForeign(path);
        amplifier->SetFaults(faults);
        setup.Apply(*amplifier);
    }
    return bus;
}

std::shared_ptr<SimulatedAmplifier> SimulatedBus::Attach(const std::string& path, int model)
{
    // Given the amplifier vendor and product IDs, so the driver recognises it.
    auto amplifier = std::make_shared<SimulatedAmplifier>(path, kAmplifierVendorId, kAmplifierProductId, model);
    Attach(amplifier);
    return amplifier;
}

std::shared_ptr<SimulatedAmplifier> SimulatedBus::AttachForeign(const std::string& path)
{
    // Another maker's device on the same interface class.
    auto amplifier = std::make_shared<SimulatedAmplifier>(path, uint16_t(kAmplifierVendorId ^ 0x0101),
                                                          uint16_t(kAmplifierProductId ^ 0x00F0));
    Attach(amplifier);
    return amplifier;
}

void SimulatedBus::Attach(const std::shared_ptr<SimulatedAmplifier>& amplifier)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Attaching twice sets the amplifier present again but does not add it twice; the comparison
    // is by pointer.
    amplifier->SetPresent(true);
    if (std::find(m_attached.begin(), m_attached.end(), amplifier) == m_attached.end())
        m_attached.push_back(amplifier);
}

void SimulatedBus::Detach(const std::string& path)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Every amplifier whose current path matches is removed and marked absent.
    for (auto it = m_attached.begin(); it != m_attached.end();) {
        if ((*it)->Path() == path) {
            (*it)->SetPresent(false);
            it = m_attached.erase(it);
        } else {
            ++it;
        }
    }
}

std::shared_ptr<SimulatedAmplifier> SimulatedBus::Find(const std::string& path)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const auto& amplifier : m_attached) {
        if (amplifier->Path() == path)
            return amplifier;
    }
    return nullptr;
}

std::vector<std::string> SimulatedBus::InterfacePaths()
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<std::string> paths;
    for (const auto& amplifier : m_attached) {
        // An amplifier that is restarting stays attached but is not listed until Present() reports
        // it again.
        if (amplifier->Present())
            paths.push_back(amplifier->Path());
    }
    return paths;
}

// Returns null for an unknown path or an absent amplifier, for example during a restart.
std::unique_ptr<Transport> SimulatedBus::Open(const std::string& path)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const auto& amplifier : m_attached) {
        if (amplifier->Present() && amplifier->Path() == path)
            return std::make_unique<SimulatedTransport>(amplifier);
    }
    return nullptr;
}

std::unique_ptr<UsbBus> MakeSystemBus()
{
    return SimulatedBus::FromSetting(std::getenv(SimulatedBus::kEnvironmentVariable));
}

} // namespace qzd
