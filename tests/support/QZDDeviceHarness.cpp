/*
 * Builds a VexoEegDevice facade whose device comes from the QZD classes, puts spies on its signals
 * and routes every Qt log message into m_Log for the harness's lifetime. The constructor installs
 * the message handler and a one-shot factory creator. The destructor stops the facade, waits for
 * it to go idle, then restores the earlier handler. The waiting helpers run the Qt event loop
 * through QTest::qWait so that queued signals reach the spies.
 */
#include "support/QZDDeviceHarness.h"

#include "common/eeg/BaseEegDevice.h"
#include "common/eeg/EegDeviceFactory.h"
#include "common/eeg/devices/QZD24Device.h"
#include "common/eeg/devices/QZD52Device.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

// The message handler is a plain function with no context argument, so it reaches the live
// harness's log through this pointer. Only one harness at a time can capture.
QStringList* g_QzdLog = nullptr;

} // namespace

QZDDeviceHarness::QZDDeviceHarness(int type)
    : data(&facade, QOverload<VEXO_EEG_DEVICES, VEXO_EEG_DATA_LIST>::of(&VexoEegDevice::OnUpdateData))
    , impedance(&facade, &VexoEegDevice::OnImpedanceCallback)
    , impedanceStart(&facade, &VexoEegDevice::OnImpedanceCheckStart)
    , impedanceFail(&facade, &VexoEegDevice::OnImpedanceCheckFail)
    , impedanceStop(&facade, &VexoEegDevice::OnImpedanceCheckStop)
    , signalLost(&facade, &VexoEegDevice::OnSignalLost)
    , started(&facade, &VexoEegDevice::OnStarted)
{
    g_QzdLog = &m_Log;
    m_PreviousHandler = qInstallMessageHandler(&QZDDeviceHarness::capture);
    // The factory's own classes; the creator only keeps hold of the object it made.
    EegDeviceFactory::SetCreator(type, [this, type](VexoEegDevice* owner) -> BaseEegDevice* {
        // Type 7 builds a QZD24Device; any other type builds a QZD52Device.
        if (type == 7)
            device = new QZD24Device(owner);
        else
            device = new QZD52Device(owner);
        return device;
    });
    facade.CreateDevice(type);
    // The creator is cleared right after creation because it captures this and must not be called
    // once the harness is gone.
    EegDeviceFactory::SetCreator(type, {});
}

QZDDeviceHarness::~QZDDeviceHarness()
{
    facade.Stop();
    // The amplifier stops on the device's worker, whose lines still come here.
    QTest::qWaitFor([this] { return !facade.IsBusy(); }, 10000);
    // The handler is restored only after the worker goes idle or 10 s pass, and before the pointer
    // is cleared.
    qInstallMessageHandler(m_PreviousHandler);
    g_QzdLog = nullptr;
}

void QZDDeviceHarness::capture(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (g_QzdLog)
        g_QzdLog->append(message);
    // Debug and info lines are only kept; warnings and worse are also printed to stderr. No
    // message is passed on to the earlier handler.
    if (type != QtDebugMsg && type != QtInfoMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}

bool QZDDeviceHarness::awaitAmplifiers(int count, int ms)
{
    QElapsedTimer timer;
    timer.start();
    // A null device counts as not ready yet.
    while (!device || device->GetDeviceCount() < count) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(20);
    }
    return true;
}

bool QZDDeviceHarness::startLikeTheClient(const QString& index, int hz)
{
    if (!facade.Start(index))
        return false;
    QTest::qWait(200);
    if (!facade.IsStarted())
        return false;
    QTest::qWait(200);
    facade.SetSampleRate(hz);
    return true;
}

bool QZDDeviceHarness::pollUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(10);
        // done is checked before each wait, so a condition that already holds returns true at
        // once. UpdateData runs after each 10 ms wait.
        facade.UpdateData();
    }
    return true;
}

VEXO_EEG_DATA_LIST QZDDeviceHarness::allSamples() const
{
    VEXO_EEG_DATA_LIST all;
    // Argument 1 of each emission is the data list; argument 0, the device type, is skipped.
    for (const QList<QVariant>& emission : data)
        all += emission.at(1).value<VEXO_EEG_DATA_LIST>();
    return all;
}

QStringList QZDDeviceHarness::logLines(const QString& containing) const
{
    // Keeps every captured line containing the text (case-sensitive), in arrival order.
    return m_Log.filter(containing);
}
