/*
 * Builds a facade whose device is a Tarn device talking to a loopback headset peer, and records
 * the facade's signals with spies. While the harness lives, every Qt message is captured. The
 * tests drive time themselves: pollUntil and settle wait on the event loop and then call the
 * facade's UpdateData, as a program's timer would.
 */
#include "support/TarnDeviceHarness.h"

#include "common/eeg/EegDeviceFactory.h"
#include "common/eeg/devices/TarnDevice.h"
#include "common/eeg/devices/TarnMapDevice.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

// A message handler is a plain function, so the captured lines reach the harness through this
// global pointer.
QStringList* g_Log = nullptr;

} // namespace

TarnDeviceHarness::TarnDeviceHarness(int type)
    : peer(type == 4 ? TarnHeadsetPeer::Tarn() : TarnHeadsetPeer::TarnMap())
    , data(&facade, QOverload<VEXO_EEG_DEVICES, VEXO_EEG_DATA_LIST>::of(&VexoEegDevice::OnUpdateData))
    , battery(&facade, &VexoEegDevice::OnUpdateBatteryState)
    , impedance(&facade, &VexoEegDevice::OnImpedanceCallback)
    , impedanceStart(&facade, &VexoEegDevice::OnImpedanceCheckStart)
    , impedanceFail(&facade, &VexoEegDevice::OnImpedanceCheckFail)
    , signalLost(&facade, &VexoEegDevice::OnSignalLost)
    , stopped(&facade, &VexoEegDevice::OnStopped)
    , started(&facade, &VexoEegDevice::OnStarted)
{
    // With a zero interval the peer never streams on its own; blocks go out only when the test
    // sends them.
    peer.setInterval(0);
    const quint16 port = peer.port();
    // The creator is installed only around CreateDevice so that the harness can keep the created
    // device. Type 6 gets 1 as TarnMapDevice's second argument and other map types get 2.
    EegDeviceFactory::SetCreator(type, [this, port, type](VexoEegDevice* owner) -> BaseEegDevice* {
        if (type == 4)
            device = new TarnDevice(owner, port);
        else
            device = new TarnMapDevice(owner, type == 6 ? 1 : 2, port);
        return device;
    });
    facade.CreateDevice(type);
    EegDeviceFactory::SetCreator(type, {});

    g_Log = &m_Log;
    // The handler is installed after creation, so messages logged while the device is created are
    // not captured.
    m_PreviousHandler = qInstallMessageHandler(&TarnDeviceHarness::capture);
}

TarnDeviceHarness::~TarnDeviceHarness()
{
    qInstallMessageHandler(m_PreviousHandler);
    g_Log = nullptr;
}

void TarnDeviceHarness::capture(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (g_Log)
        g_Log->append(message);
    // Debug and info lines are only kept; anything more severe is also printed to stderr.
    if (type != QtDebugMsg && type != QtInfoMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}

bool TarnDeviceHarness::start()
{
    return facade.Start(QStringLiteral("127.0.0.1"));
}

bool TarnDeviceHarness::pollUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    // done is checked before each round, so it returns true at once if it already holds. Each
    // round waits 5 ms with events running, then polls once.
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(5);
        facade.UpdateData();
    }
    return true;
}

bool TarnDeviceHarness::awaitHeader()
{
    return pollUntil([this] { return device && !device->Header().isEmpty(); });
}

void TarnDeviceHarness::settle(int ms)
{
    QTest::qWait(ms);
    facade.UpdateData();
}

bool TarnDeviceHarness::receiveBlocks(int blocks, int emissions)
{
    // The target is counted from the spy's size before sending, so only new emissions count; by
    // default one emission is expected per block.
    const int target = data.count() + (emissions < 0 ? blocks : emissions);
    peer.sendBlocks(blocks);
    return pollUntil([this, target] { return data.count() >= target; });
}

VEXO_EEG_DATA_LIST TarnDeviceHarness::samples(int emission) const
{
    // The sample list is the second argument of each OnUpdateData emission.
    return data.at(emission).at(1).value<VEXO_EEG_DATA_LIST>();
}

QStringList TarnDeviceHarness::logLines(const QString& containing) const
{
    return m_Log.filter(containing);
}
