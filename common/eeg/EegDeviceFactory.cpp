/*
 * Creates a device object from a type code. A replacement creator set for the code wins; otherwise
 * the built-in switch builds the class. The override table is indexed directly by code; slot 0
 * stays unused, because IsKnownType rejects 0 before any index. One mutex guards reads and writes
 * of the table, so SetCreator may run on another thread.
 */
#include "common/eeg/EegDeviceFactory.h"

#include "common/eeg/BaseEegDevice.h"
#include "common/eeg/devices/AlertX24Device.h"
#include "common/eeg/devices/AlertX24DummyDevice.h"
#include "common/eeg/devices/NeuroPlayDeviceV1.h"
#include "common/eeg/devices/NeuroPlayDeviceV2.h"
#include "common/eeg/devices/CognionicsDevice.h"
#include "common/eeg/devices/KovrelinaDevice.h"
#include "common/eeg/devices/QZD24Device.h"
#include "common/eeg/devices/QZD52Device.h"
#include "common/eeg/devices/TarnDevice.h"
#include "common/eeg/devices/TarnMapDevice.h"
#include "common/eeg/devices/VeskoDevice.h"

#include <QMutex>
#include <QMutexLocker>

#include <array>

namespace {

using Table = std::array<EegDeviceFactory::Creator, EegDeviceType::Last + 1>;

QMutex& tableMutex()
{
    // Function-local statics are built on first use, and C++ makes that first build thread-safe.
    static QMutex mutex;
    return mutex;
}

Table& overrides()
{
    static Table table;
    return table;
}

// The device classes of this build, by type code. A code whose class is not here yet
// creates nothing, so CreateDevice reports failure for it.
BaseEegDevice* createBuiltIn(int type, VexoEegDevice* owner)
{
    switch (type) {
    case EegDeviceType::AlertX24:
        // The second argument, 24, is passed to both AlertX24 kinds.
        return new AlertX24Device(owner, 24);
    case EegDeviceType::AlertX24Dummy:
        return new AlertX24DummyDevice(owner, 24);
    case EegDeviceType::Kovrelina:
        return new KovrelinaDevice(owner);
    case EegDeviceType::Cognionics:
        return new CognionicsDevice(owner);
    case EegDeviceType::QZD52:
        return new QZD52Device(owner);
    case EegDeviceType::QZD24:
        return new QZD24Device(owner);
    case EegDeviceType::Tarn:
        return new TarnDevice(owner);
    case EegDeviceType::TarnMap1:
        return new TarnMapDevice(owner, 1);
    case EegDeviceType::TarnMap2:
        return new TarnMapDevice(owner, 2);
    case EegDeviceType::Vesko:
        return new VeskoDevice(owner);
    case EegDeviceType::NeuroPlayV1:
        return new NeuroPlayDeviceV1(owner);
    case EegDeviceType::NeuroPlayV2:
        return new NeuroPlayDeviceV2(owner);
    // Here falls a known code whose class this switch lacks, so Create returns null.
    default:
        return nullptr;
    }
}

} // namespace

BaseEegDevice* EegDeviceFactory::Create(int type, VexoEegDevice* owner)
{
    if (!IsKnownType(type))
        return nullptr;
    Creator creator;
    {
        QMutexLocker lock(&tableMutex());
        // The creator is copied under the lock and called after it is released, so a creator that
        // itself calls SetCreator does not deadlock on the non-recursive mutex.
        creator = overrides()[static_cast<size_t>(type)];
    }
    if (creator)
        return creator(owner);
    return createBuiltIn(type, owner);
}

bool EegDeviceFactory::IsKnownType(int type)
{
    return type >= EegDeviceType::AlertX24 && type <= EegDeviceType::Last;
}

bool EegDeviceFactory::SetCreator(int type, Creator creator)
{
    if (!IsKnownType(type))
        return false;
    QMutexLocker lock(&tableMutex());
    // An empty std::function stored here makes Create fall through to createBuiltIn again.
    overrides()[static_cast<size_t>(type)] = std::move(creator);
    return true;
}
