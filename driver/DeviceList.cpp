/*
 * Keeps a fixed table of 128 device pointers in step with the USB bus and owns every device it
 * lists. Rescan reads the bus's interface paths and builds a device for each unseen path through
 * the virtual Create. It keeps the device only if it is an amplifier, gives it an unused nonzero
 * id and adds it. A second pass then deletes each listed device whose path the bus no longer
 * reports. CQZDList overrides Create so that the objects it lists are CQZD, which FindAmplifier's
 * cast relies on.
 */
#include "DeviceList.h"

#include "QzdDevice.h"
#include "UsbDevice.h"
#include "platform/UsbBus.h"

#include <algorithm>
#include <new>
#include <vector>

namespace qzd {

CUsbDeviceList::~CUsbDeviceList()
{
    for (CUsbDevice*& slot : m_slots) {
        delete slot;
        slot = nullptr;
    }
}

CUsbDevice* CUsbDeviceList::Create(const char* interfacePath)
{
    auto* device = new (std::nothrow) CUsbDevice(m_bus);
    if (device)
        device->Init(interfacePath);
    return device;
}

int CUsbDeviceList::Add(CUsbDevice* device)
{
    // A device that is already listed returns its existing slot, so it never takes a second entry.
    for (int i = 0; i < kSlots; ++i) {
        if (m_slots[i] == device)
            return i;
    }
    for (int i = 0; i < kSlots; ++i) {
        if (!m_slots[i]) {
            m_slots[i] = device;
            return i;
        }
    }
    // kSlots doubles as the "full" answer here and as "not found" in Remove.
    return kSlots;
}

int CUsbDeviceList::Remove(CUsbDevice* device)
{
    for (int i = 0; i < kSlots; ++i) {
        if (m_slots[i] == device) {
            m_slots[i] = nullptr;
            return i;
        }
    }
    return kSlots;
}

int CUsbDeviceList::Count() const
{
    return int(std::count_if(std::begin(m_slots), std::end(m_slots), [](CUsbDevice* d) { return d != nullptr; }));
}

// n counts occupied slots only and skips holes; for example, slots {A, null, B} give At(1) == B.
CUsbDevice* CUsbDeviceList::At(int n) const
{
    if (n < 0)
        return nullptr;
    for (CUsbDevice* device : m_slots) {
        if (device && n-- == 0)
            return device;
    }
    return nullptr;
}

CUsbDevice* CUsbDeviceList::FindById(int id) const
{
    for (CUsbDevice* device : m_slots) {
        if (device && device->Id() == id)
            return device;
    }
    return nullptr;
}

CUsbDevice* CUsbDeviceList::FindByPath(const std::string& path) const
{
    for (CUsbDevice* device : m_slots) {
        if (device && device->Path() == path)
            return device;
    }
    return nullptr;
}

void CUsbDeviceList::Rescan(std::mutex& lock)
{
    for (const std::string& path : m_bus.InterfacePaths()) {
        // The lock is taken per path, so exports can run between two devices while Create and the
        // amplifier check run under it.
        std::lock_guard<std::mutex> guard(lock);
        // An empty path, or one already listed, is skipped, so each attachment is built once.
        if (path.empty() || FindByPath(path))
            continue;
        CUsbDevice* device = Create(path.c_str());
        if (!device)
            continue;
        if (!device->IsAmplifier()) {
            delete device;
            continue;
        }
        // Ids come from the tick; two devices made within one tick, or a tick of 0, would clash.
        int id = device->Id();
        // For example, a tick id of 0 becomes 1, and if 1 is taken it becomes 2.
        while (id == 0 || FindById(id))
            ++id;
        device->SetId(id);
        if (Add(device) == kSlots)
            delete device;  // the list is full: not listed, and not kept either
    }
    // The paths are read again after the additions, so a device that left during the first pass is
    // dropped now.
    const std::vector<std::string> present = m_bus.InterfacePaths();
    std::lock_guard<std::mutex> guard(lock);
    // Walking k downward keeps At(k) valid, because a removal only renumbers the entries after it,
    // and those have already been checked.
    for (int k = Count() - 1; k >= 0; --k) {
        CUsbDevice* device = At(k);
        if (std::find(present.begin(), present.end(), device->Path()) == present.end()) {
            Remove(device);
            delete device;
        }
    }
}

CUsbDevice* CQZDList::Create(const char* interfacePath)
{
    auto* device = new (std::nothrow) CQZD(m_bus);
    if (device)
        device->Init(interfacePath);
    return device;
}

CQZD* CQZDList::FindAmplifier(int id) const
{
    // Every device this list makes is an amplifier object.
    return static_cast<CQZD*>(FindById(id));
}

} // namespace qzd
