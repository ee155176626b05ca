// The older interface's sampling rate on the device: it is kept apart from the data mode's rate
// code and reaches the amplifier through the configuration sent with the next start.
#include "QzdDevice.h"

namespace qzd {

int CQZD::SetSampling(int hz)
{
    uint16_t code = 0;
    switch (hz) {
    case 1000: code = 3; break;
    case 500: code = 4; break;
    case 250: code = 5; break;
    default: return -3;
    }
    std::lock_guard<std::mutex> guard(m_recordsLock);
    m_samplingRate = hz;
    m_configPayload[1] = code;
    return 0;
}

int CQZD::GetSampling(int* out)
{
    if (!out)
        return -3;
    int hz = 0;
    {
        std::lock_guard<std::mutex> guard(m_recordsLock);
        hz = m_samplingRate;
    }
    *out = hz;
    // Writes the rate's code into the configuration again, over one set since by the data mode.
    return SetSampling(hz);
}

} // namespace qzd
