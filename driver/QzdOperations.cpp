// The operations of the exports whose protocol comes later: each checks its arguments as its
// export promises, and an operation not yet built answers as an amplifier that refuses it.
#include "QzdDevice.h"

namespace qzd {

namespace {

constexpr int kRefused = -2;
constexpr int kInvalid = -3;

} // namespace

int CQZD::Start()
{
    return kRefused;
}

int CQZD::Stop()
{
    // Nothing can be acquiring yet, and stopping an idle amplifier succeeds.
    return 0;
}

int CQZD::PowerSupply(int)
{
    return kRefused;
}

int CQZD::ReadData(void* buffer, int bytes)
{
    if (!buffer || bytes < 0)
        return kInvalid;
    return 0;  // nothing acquired
}

int CQZD::GetProperty(float* out)
{
    return out ? kRefused : kInvalid;
}

int CQZD::StartImpedance()
{
    return kRefused;
}

int CQZD::StopImpedance()
{
    return kRefused;
}

int CQZD::GetImpedance(int* values, int bytes)
{
    return values && bytes >= 4 ? kRefused : kInvalid;
}

int CQZD::StartTest(int kind)
{
    return unsigned(kind) > 2 ? kInvalid : kRefused;
}

int CQZD::StopTest()
{
    return kRefused;
}

int CQZD::SetOut(int)
{
    return kRefused;
}

int CQZD::SetDisplayMode(int mode)
{
    return mode == 0 || mode == 1 ? kRefused : kInvalid;
}

int CQZD::SetBitmap(HBITMAP bitmap)
{
    return bitmap ? kRefused : kInvalid;
}

int CQZD::SaveBitmap(HBITMAP bitmap)
{
    return bitmap ? kRefused : kInvalid;
}

int CQZD::SetContrast(int value)
{
    return unsigned(value) > 255 ? kInvalid : kRefused;
}

int CQZD::GetContrast(int* out)
{
    return out ? kRefused : kInvalid;
}

int CQZD::GetDataState(QZDDataState* inout)
{
    if (!inout || inout->recordSize <= 4)
        return kInvalid;
    return kRefused;
}

int CQZD::GetDataMode(int* mode)
{
    return mode ? kRefused : kInvalid;
}

int CQZD::SetDataMode(int mode, const QZDChannelConfig* config)
{
    return unsigned(mode) > 3 || !config ? kInvalid : kRefused;
}

} // namespace qzd
