// The operations of the exports whose protocol comes later: each checks its arguments as its
// export promises, and an operation not yet built answers as an amplifier that refuses it.
#include "QzdDevice.h"

namespace qzd {

namespace {

constexpr int kRefused = -2;
constexpr int kInvalid = -3;

} // namespace

int CQZD::SetBitmap(HBITMAP bitmap)
{
    return bitmap ? kRefused : kInvalid;
}

int CQZD::SaveBitmap(HBITMAP bitmap)
{
    return bitmap ? kRefused : kInvalid;
}

} // namespace qzd
