#pragma once

// The EEG device under a program's benchmark, named on the benchmark's command line:
//   mute         a network headset that takes the connection and never sends
//   unreachable  a network headset whose connection never completes
//   hang         a QZD amplifier of the driver's simulation that streams for 10 s from its first
//                start, then sends no frame and answers no command
//   drops        a network headset that streams and drops the connection three times, each 2 s
//                into a connection, while the wireless report's query ("iw", first on the PATH)
//                hangs far beyond the report's time limit
// The program's configuration takes deviceType() and address(); printCounts() then tells how
// often the program opened the device.

#include "common/eeg/EegDeviceFactory.h"
#include "common/eeg/EegDeviceTypes.h"
#include "common/eeg/devices/QZD52Device.h"
#include "support/CountingEegDevice.h"
#include "support/TarnHeadsetPeer.h"
#include "support/UnansweringHeadset.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

class BenchDevice
{
public:
    enum class Kind { Mute, Unreachable, Amplifier, Drops };

    static constexpr const char* HangSimulation = "amp:model=2:hangafter=10000";
    static constexpr int Drops = 3;
    // The peer sends a block every 100 ms: 2 s of streaming.
    static constexpr int BlocksBeforeDrop = 20;

    // The kind a name on the command line stands for ("hang" is the amplifier of HangSimulation);
    // no name is mute. False for a name it does not know.
    static bool parse(const char* name, Kind* kind)
    {
        static const std::pair<const char*, Kind> names[] = {
            {"mute", Kind::Mute}, {"unreachable", Kind::Unreachable}, {"hang", Kind::Amplifier}, {"drops", Kind::Drops}};
        if (!name) {
            *kind = Kind::Mute;
            return true;
        }
        for (const auto& entry : names) {
            if (std::strcmp(name, entry.first) == 0) {
                *kind = entry.second;
                return true;
            }
        }
        std::fprintf(stderr, "unknown device \"%s\": mute, unreachable, hang or drops\n", name);
        return false;
    }

    // An amplifier takes its QZDKTV_SIMULATE setting.
    explicit BenchDevice(Kind kind, const QByteArray& simulation = HangSimulation)
        : m_Kind(kind)
        , m_Simulation(simulation)
    {
    }

    ~BenchDevice()
    {
        {
            std::lock_guard<std::mutex> guard(m_DropLock);
            m_Ending = true;
        }
        m_DropWake.notify_all();
        if (m_Dropper.joinable())
            m_Dropper.join();
        if (m_Kind == Kind::Amplifier)
            EegDeviceFactory::SetCreator(EegDeviceType::QZD52, {});
    }

    BenchDevice(const BenchDevice&) = delete;
    BenchDevice& operator=(const BenchDevice&) = delete;

    // Before the program starts; false, with the reason on stderr, when the device cannot be had.
    bool start()
    {
        switch (m_Kind) {
        case Kind::Mute:
        case Kind::Unreachable:
            m_Headset = std::make_unique<UnansweringHeadset>(
                m_Kind == Kind::Mute ? UnansweringHeadset::Kind::Mute : UnansweringHeadset::Kind::Unreachable);
            return headsetStarted();
        case Kind::Amplifier:
            return startAmplifier();
        case Kind::Drops:
            return startDroppingHeadset();
        }
        return false;
    }

    int deviceType() const { return m_Kind == Kind::Amplifier ? EegDeviceType::QZD52 : EegDeviceType::Tarn; }
    QString address() const { return m_Kind == Kind::Amplifier ? QStringLiteral("0") : QStringLiteral("127.0.0.1"); }
    // The device streams at first, so that a program has something to lose.
    bool streamsAtFirst() const { return m_Kind == Kind::Amplifier || m_Kind == Kind::Drops; }

    const char* conditions() const
    {
        switch (m_Kind) {
        case Kind::Mute:
            return "on a headset that accepts and never sends";
        case Kind::Unreachable:
            return "on a headset whose connection never completes";
        case Kind::Amplifier:
            return m_Conditions.constData();
        case Kind::Drops:
            return "on a headset dropped three times, its wireless query hanging";
        }
        return "";
    }

    void printCounts() const
    {
        if (m_Kind == Kind::Amplifier) {
            std::printf("amplifier opens: %d\n", m_Counts->opens.load());
            return;
        }
        std::printf("headset opens: %d", m_Headset ? m_Headset->attempts() : 0);
        if (m_Peer)
            std::printf(", connections the headset saw: %d, dropped by it: %d", m_Peer->connections(), m_Dropped.load());
        std::printf("\n");
    }

private:
    bool headsetStarted() const
    {
        if (m_Headset->started())
            return true;
        std::fprintf(stderr, "no loopback port for the headset\n");
        return false;
    }

    bool startAmplifier()
    {
        if (!m_Locks.isValid()) {
            std::fprintf(stderr, "no folder for the driver's locks\n");
            return false;
        }
        qputenv("QZDKTV_SIMULATE", m_Simulation);
        // The driver's locks on the simulated amplifiers stay with this run.
        qputenv("XDG_RUNTIME_DIR", m_Locks.path().toLocal8Bit());
        CountingEegDevice<QZD52Device>::install(EegDeviceType::QZD52, m_Counts);
        m_Conditions = "on a simulated amplifier (" + m_Simulation + ")";
        return true;
    }

    // The unanswering headset points the programs' headsets at its port and counts their opens;
    // a headset that answers takes the port over.
    bool startDroppingHeadset()
    {
        m_Headset = std::make_unique<UnansweringHeadset>(UnansweringHeadset::Kind::Mute);
        if (!headsetStarted())
            return false;
        m_Headset->stop();
        m_Peer = std::make_unique<TarnHeadsetPeer>(TarnHeadsetPeer::Tarn(), m_Headset->port());
        if (!m_Peer->port()) {
            std::fprintf(stderr, "the headset's port was taken\n");
            return false;
        }
        if (!hangWlanQuery())
            return false;
        // Off the GUI thread, whose lateness is measured: each of the peer's answers waits for
        // the peer's thread.
        m_Dropper = std::thread([this] {
            int blocksAtDrop = 0;
            std::unique_lock<std::mutex> guard(m_DropLock);
            while (m_Dropped < Drops
                   && !m_DropWake.wait_for(guard, std::chrono::milliseconds(100), [this] { return m_Ending; })) {
                const int blocks = m_Peer->blocksSent();
                if (blocks - blocksAtDrop < BlocksBeforeDrop)
                    continue;
                m_Peer->dropConnection();
                blocksAtDrop = m_Peer->blocksSent();
                ++m_Dropped;
            }
        });
        return true;
    }

    // A stand-in "iw" first on the PATH, which sleeps far beyond the report's 3 s.
    bool hangWlanQuery()
    {
        QFile query(m_Bin.filePath(QStringLiteral("iw")));
        if (!m_Bin.isValid() || !query.open(QIODevice::WriteOnly)
            || query.write("#!/bin/sh\nexec sleep 3600\n") < 0 || !query.setPermissions(
                QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther)) {
            std::fprintf(stderr, "no stand-in for the wireless query\n");
            return false;
        }
        query.close();
        qputenv("PATH", m_Bin.path().toLocal8Bit() + ':' + qgetenv("PATH"));
        return true;
    }

    const Kind m_Kind;
    const QByteArray m_Simulation;
    QByteArray m_Conditions;
    QTemporaryDir m_Locks;
    QTemporaryDir m_Bin;
    std::shared_ptr<EegDeviceCounts> m_Counts = std::make_shared<EegDeviceCounts>();
    std::unique_ptr<UnansweringHeadset> m_Headset;
    std::unique_ptr<TarnHeadsetPeer> m_Peer;
    std::thread m_Dropper;
    std::mutex m_DropLock;
    std::condition_variable m_DropWake;
    bool m_Ending = false;
    std::atomic<int> m_Dropped{0};
};
