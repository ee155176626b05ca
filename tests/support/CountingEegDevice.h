#pragma once

#include "common/eeg/EegDeviceFactory.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <utility>

class BaseEegDevice;
class VexoEegDevice;

// The opens of the devices of one class, and how many of them live.
struct EegDeviceCounts
{
    std::atomic<int> opens{0};
    std::atomic<int> live{0};
    // When the last open returned, in ms on the steady clock (Now()); 0 before.
    std::atomic<qint64> lastOpenEnded{0};

    static qint64 Now()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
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
        const bool opened = Device::ConnectToHost(address);
        m_Counts->lastOpenEnded = EegDeviceCounts::Now();
        return opened;
    }
    bool ConnectToPort(const int& port) override
    {
        ++m_Counts->opens;
        const bool opened = Device::ConnectToPort(port);
        m_Counts->lastOpenEnded = EegDeviceCounts::Now();
        return opened;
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
