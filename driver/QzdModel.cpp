// The model of the amplifier and what the model tables answer for it.
#include "ModelTables.h"
#include "QzdDevice.h"

#include <cstring>

namespace qzd {

namespace {

constexpr uint16_t kGetModel = 22;
constexpr int kInvalid = -3;

} // namespace

QZDCapabilities CQZD::Capabilities() const
{
    // Handed out as a copy under the lock, so a caller never sees a block half replaced by
    // RefreshModel.
    std::lock_guard<std::mutex> guard(m_recordsLock);
    return m_capabilities;
}

QZDCalibration CQZD::Calibration() const
{
    std::lock_guard<std::mutex> guard(m_recordsLock);
    return m_calibration;
}

void CQZD::SetCalibration(const QZDCalibration& calibration)
{
    std::lock_guard<std::mutex> guard(m_recordsLock);
    m_calibration = calibration;
}

void CQZD::ClearCalibration()
{
    // A zeroed block replaces the calibration as a whole, clearing every offset the decoding
    // subtracts.
    SetCalibration(QZDCalibration{});
}

QZDInformation CQZD::CachedInformation() const
{
    std::lock_guard<std::mutex> guard(m_recordsLock);
    return m_information;
}

void CQZD::SetDataModeAndRate(int dataMode, uint16_t rateCode)
{
    m_dataMode = dataMode;
    m_rateCode = rateCode;
}

int CQZD::ReadModel(int* out)
{
    uint8_t reply[2] = {};
    int length = 0;
    // The reply type is the same as the command type, 22, and it must arrive within 350 ms.
    if (Transact(kGetModel, nullptr, 0, kGetModel, reply, sizeof reply, &length, kReplyTimeoutMs) != 0)
        return -2;
    // A shorter or longer reply carries no model: nothing is made up from bytes that did not come.
    if (length != int(sizeof reply))
        return -2;
    if (out)
        *out = reply[0] | (reply[1] << 8);
    return 0;
}

int CQZD::GetModel(int* model)
{
    // An application's pointer gets the value; the object's own model changes only at bring-up.
    return ReadModel(model);
}

int CQZD::RefreshModel()
{
    int model = 0;
    const int result = ReadModel(&model);
    if (result != 0)
        return result;
    m_model = model;
    std::lock_guard<std::mutex> guard(m_recordsLock);
    // The capability block is rebuilt from the value just read; a value outside 1 to 3 gets model
    // 0's block.
    m_capabilities = models::Capabilities(model);
    return 0;
}

int CQZD::GetChannelName(int index, char* name)
{
    const char* found = models::ChannelName(Model(), index);
    if (!name || !found)
        return kInvalid;
    // The copy includes the terminator, so the caller's buffer needs five bytes for the longest
    // names, such as "Aux1".
    std::memcpy(name, found, std::strlen(found) + 1);
    return 0;
}

int CQZD::GetPossibility(QZDCapabilities* out)
{
    if (!out)
        return kInvalid;
    *out = Capabilities();
    return 0;
}

int CQZD::GetNumberSets(int* count)
{
    if (!count)
        return kInvalid;
    *count = 1;
    // Only one number set exists, and GetNumberProp accepts set 0 only.
    return 0;
}

int CQZD::GetNumberProp(int set, QZDSetProp* out)
{
    if (set != 0 || !out)
        return kInvalid;
    *out = models::NumberSet(Model());
    return 0;
}

int CQZD::GetFiltersSets(int numberSet, int, int* count)
{
    if (numberSet != 0 || !count)
        return kInvalid;
    *count = 1;
    return 0;
}

int CQZD::GetFiltersProp(int set, QZDSetProp* out)
{
    if (set != 0 || !out)
        return kInvalid;
    *out = models::FilterSet();
    return 0;
}

int CQZD::GetChannelProp(int, int index, QZDChannelProp* out)
{
    // The set argument is ignored. The record reflects the data mode and rate code current at the
    // call.
    return models::ChannelProperties(Model(), DataMode(), RateCode(), index, out) ? 0 : kInvalid;
}

} // namespace qzd
