#pragma once

#include <mutex>
#include <string>

namespace qzd {

class CUsbDevice;
class CQZD;
class UsbBus;

// The 128 slots of attached devices; the rescan keeps them in step with the bus. Owns the
// devices it lists.
class CUsbDeviceList
{
public:
    static constexpr int kSlots = 128;

    explicit CUsbDeviceList(UsbBus& bus) : m_bus(bus) {}
    virtual ~CUsbDeviceList();
    CUsbDeviceList(const CUsbDeviceList&) = delete;
    CUsbDeviceList& operator=(const CUsbDeviceList&) = delete;

    // A new device object for the path, initialised; null when it cannot be made.
    virtual CUsbDevice* Create(const char* interfacePath);

    // The slot index, or 128 when the list is full.
    int Add(CUsbDevice* device);
    int Remove(CUsbDevice* device);
    int Count() const;
    CUsbDevice* At(int n) const;
    CUsbDevice* FindById(int id) const;
    CUsbDevice* FindByPath(const std::string& path) const;
    // Lists new amplifiers and drops vanished devices, each change under the library lock.
    void Rescan(std::mutex& lock);

protected:
    UsbBus& m_bus;

private:
    CUsbDevice* m_slots[kSlots] = {};
};

// The list of the library: its devices are amplifier objects.
class CQZDList : public CUsbDeviceList
{
public:
    using CUsbDeviceList::CUsbDeviceList;

    CUsbDevice* Create(const char* interfacePath) override;
    CQZD* FindAmplifier(int id) const;
};

} // namespace qzd
