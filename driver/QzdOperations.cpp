// The operations of the exports whose protocol comes later: each checks its arguments as its
// export promises, and an operation not yet built answers as an amplifier that refuses it.
#include "QzdDevice.h"

namespace qzd {

namespace {

constexpr int kRefused = -2;
constexpr int kInvalid = -3;
constexpr int kUserDataMax = 1024;

} // namespace

int CQZD::GetInformation(QZDInformation* out)
{
    return out ? kRefused : kInvalid;
}


int CQZD::GetUserData(void* buffer, int bytes, int* outLength)
{
    return buffer && outLength && bytes >= 0 && bytes <= kUserDataMax ? kRefused : kInvalid;
}

int CQZD::SetUserData(const void* data, int bytes, int* outLength)
{
    return data && outLength && bytes >= 0 && bytes <= kUserDataMax ? kRefused : kInvalid;
}

int CQZD::SetBootloader(const void*, int)
{
    // Its export answers -2 for bad arguments as well.
    return kRefused;
}

int CQZD::GetBootloader(void*, int)
{
    return kRefused;
}

int CQZD::SetProductionData(const QZDInformation* information)
{
    return information ? kRefused : kInvalid;
}

int CQZD::GetProductionData(QZDInformation* out)
{
    // A failed read of the production record answers 14.
    return out ? 14 : kInvalid;
}

int CQZD::SetCalibrationData(const QZDCalibration* calibration)
{
    return calibration ? kRefused : kInvalid;
}

int CQZD::GetCalibrationData(QZDCalibration* out)
{
    return out ? kRefused : kInvalid;
}

int CQZD::CalibrationDataEnable(int)
{
    return kRefused;
}

} // namespace qzd
