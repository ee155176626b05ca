// Bringing an amplifier up when the rescan finds it: the firmware upload to one that runs only
// its boot code, or the reading of production record, model and calibration from one that runs
// its firmware.
#include "QzdDevice.h"

#include "firmware/FirmwareImage.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace qzd {

namespace {

constexpr uint16_t kUpload = 512;
constexpr uint16_t kProbe = 16;
constexpr int kUploadChunk = 512;

} // namespace

void CQZD::Init(const char* interfacePath)
{
    CUsbDevice::Init(interfacePath);
    if (!IsAmplifier())
        return;
    // Another process holds the amplifier: it is listed without what the bring-up reads.
    if (Open() != 0)
        return;
    if (UploadFirmware(FirmwareImage(), int(FirmwareImageSize())) != 0) {
        // It runs its firmware already. A failed read leaves that record's default.
        QZDInformation information;
        if (GetProductionData(&information) == 0) {
            std::lock_guard<std::mutex> guard(m_recordsLock);
            m_information = information;
        }
        RefreshModel();
        QZDCalibration calibration;
        if (GetCalibrationData(&calibration) == 0)
            SetCalibration(calibration);
    } else {
        // It restarts with the new firmware as a new device interface: this object goes, and a
        // later rescan finds the amplifier again.
        SetIds(0, 0);
        BusyWait(kRestartWaitMs);
    }
    Close();
}

int CQZD::UploadFirmware(const uint8_t* image, int n)
{
    if (Transact(kUpload, nullptr, 0, kUpload, nullptr, 0, nullptr, kReplyTimeoutMs) != 0)
        return -2;
    for (int offset = 0; offset < n; offset += kUploadChunk)
        SendCommand(kUpload, image + offset, std::min(kUploadChunk, n - offset));
    const std::vector<uint8_t> end(kUploadChunk, 0);
    return Transact(kUpload, end.data(), int(end.size()), kUpload, nullptr, 0, nullptr, kReplyTimeoutMs) == 0 ? 0 : -2;
}

int CQZD::Probe()
{
    return Transact(kProbe, nullptr, 0, kProbe, nullptr, 0, nullptr, kReplyTimeoutMs) == 0 ? 0 : -2;
}

void CQZD::BusyWait(int ms)
{
    // Measured on the monotonic clock, so that a change of the time of day neither cuts nor
    // stretches the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_until(deadline);
}

} // namespace qzd
