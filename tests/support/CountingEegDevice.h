#pragma once

#include "common/eeg/EegDeviceFactory.h"

#include <QString>

#include <atomic>
#include <memory>
#include <utility>

class BaseEegDevice;
class VexoEegDevice;

// The opens of the devices of one class, and how many of them live.
struct EegDeviceCounts
{
    std::atomic<int> opens{0};
    std::atomic<int> live{0};
};

// A device class whose opens are counted, for the factory to create in place of `Device`: the
// tests and benchmarks see how often a program opened its device.
template <typename Device>
class CountingEegDevice : public Device
{
public:
    template <typename... Args>
    CountingEegDevice(std::shared_ptr<EegDeviceCounts> counts, VexoEegDevice* owner, Args... args)
        : Device(owner, args...)
        , m_Counts(std::move(counts))
    {
        ++m_Counts->live;
    }
    ~CountingEegDevice() override { --m_Counts->live; }

    bool ConnectToHost(const QString& address) override
    {
        ++m_Counts->opens;
        return Device::ConnectToHost(address);
    }
    bool ConnectToPort(const int& port) override
    {
        ++m_Counts->opens;
        return Device::ConnectToPort(port);
    }

    // Every device of `type` the programs create from now on is one of these, made with `args`;
    // EegDeviceFactory::SetCreator(type, {}) restores the built-in class.
    template <typename... Args>
    static void install(int type, const std::shared_ptr<EegDeviceCounts>& counts, Args... args)
    {
        EegDeviceFactory::SetCreator(type, [counts, args...](VexoEegDevice* owner) -> BaseEegDevice* {
            return new CountingEegDevice(counts, owner, args...);
        });
    }

private:
    std::shared_ptr<EegDeviceCounts> m_Counts;
};
