#pragma once

#include "common/eeg/VexoEegDevice.h"
#include "common/eeg/devices/VeskoDevice.h"
#include "support/InProcessStreamNetwork.h"

#include <QSignalSpy>
#include <QStringList>

#include <memory>

// The Vesko device behind its facade, over an in-process stream network installed for the
// life of the harness; the facade's signals are spied on and the device's log lines kept.
class VeskoDeviceHarness
{
public:
    // Reaches what no operation of the system exposes: the data mode and the queues' fill.
    class Device : public VeskoDevice
    {
    public:
        using VeskoDevice::VeskoDevice;
        void setDataMode(int mode) { m_DataMode = mode; }
        using VeskoDevice::QueuedBlocks;
        using VeskoDevice::QueuedSamples;
    };

    // The four streams' ids on the network.
    struct Streams
    {
        int eeg = 0;
        int motion = 0;
        int resistance = 0;
        int dc = 0;
    };

    VeskoDeviceHarness();
    ~VeskoDeviceHarness();
    VeskoDeviceHarness(const VeskoDeviceHarness&) = delete;
    VeskoDeviceHarness& operator=(const VeskoDeviceHarness&) = delete;

    // Publishes the four streams of one headset under the name prefix.
    Streams publishHeadset(const QString& prefix = QStringLiteral("groupN.userN"));
    // Starts the device and waits until every worker has its inlet open.
    bool startAndOpen(int inlets = VeskoDevice::StreamCount);

    // A sample of `channels` values, channel c holding base + c.
    static std::vector<double> sample(int channels, double base);

    QStringList logLines(const QString& containing) const { return m_Log.filter(containing); }
    // The per-sample maps of every OnUpdateData so far, in order.
    VEXO_EEG_DATA_LIST allMaps() const;

    std::shared_ptr<InProcessStreamNetwork> network = std::make_shared<InProcessStreamNetwork>();
    VexoEegDevice facade;
    Device* device = nullptr;
    QSignalSpy data{&facade, QOverload<VEXO_EEG_DEVICES, VEXO_EEG_DATA_LIST>::of(&VexoEegDevice::OnUpdateData)};
    QSignalSpy both{&facade, QOverload<VEXO_EEG_DEVICES, VEXO_EEG_DATA_LIST, VEXO_EEG_DATA_LIST>::of(
                                 &VexoEegDevice::OnUpdateData)};
    QSignalSpy stopped{&facade, &VexoEegDevice::OnStopped};
    QSignalSpy impedance{&facade, &VexoEegDevice::OnImpedanceCallback};
    QSignalSpy impedanceStart{&facade, &VexoEegDevice::OnImpedanceCheckStart};
    QSignalSpy impedanceStop{&facade, &VexoEegDevice::OnImpedanceCheckStop};
    QSignalSpy impedanceFail{&facade, &VexoEegDevice::OnImpedanceCheckFail};

private:
    static void capture(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QStringList m_Log;
    QtMessageHandler m_PreviousHandler = nullptr;
};
