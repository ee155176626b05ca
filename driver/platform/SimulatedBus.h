#pragma once

#include "platform/SimulatedAmplifier.h"
#include "platform/UsbBus.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qzd {

// The Linux bus: amplifiers simulated from the device side, attached by the environment setting
// QZDKTV_SIMULATE or by tests through Attach and Detach.
class SimulatedBus : public UsbBus
{
public:
    // The variable's name and its form: comma-separated amplifiers, each "amp" or "foreign"
    // followed by ":"-separated options model=N, silent, delay=MS, split=N, junk=N, badcrc, boot,
    // nomodel, blank=AREA, corrupt=AREA (AREA user, production, calibration or bootloader) and
    // failwrites=N.
    static constexpr const char* kEnvironmentVariable = "QZDKTV_SIMULATE";
    static std::unique_ptr<SimulatedBus> FromSetting(const char* setting);

    std::shared_ptr<SimulatedAmplifier> Attach(const std::string& path, int model = 2);
    std::shared_ptr<SimulatedAmplifier> AttachForeign(const std::string& path);
    void Attach(const std::shared_ptr<SimulatedAmplifier>& amplifier);
    void Detach(const std::string& path);

    std::vector<std::string> InterfacePaths() override;
    std::unique_ptr<Transport> Open(const std::string& path) override;

private:
    std::mutex m_lock;
    std::vector<std::shared_ptr<SimulatedAmplifier>> m_attached;
};

} // namespace qzd
