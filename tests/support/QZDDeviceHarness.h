#pragma once

#include "common/eeg/VexoEegDevice.h"

#include <QSignalSpy>
#include <QStringList>

#include <functional>

class QZDDevice;

// A QZD device of a factory type (3 or 7) behind a facade, over the built driver library and
// the simulated amplifiers its environment setting attaches, with spies on the facade's
// signals and the device's debug lines captured. The tests poll by hand every 10 ms, as the
// programs' timer would.
class QZDDeviceHarness
{
public:
    explicit QZDDeviceHarness(int type = 3);
    ~QZDDeviceHarness();
    QZDDeviceHarness(const QZDDeviceHarness&) = delete;
    QZDDeviceHarness& operator=(const QZDDeviceHarness&) = delete;

    // Waits until the driver lists `count` amplifiers (it scans every 500 ms).
    bool awaitAmplifiers(int count, int ms = 10000);
    // The chat client's order: start, 200 ms, IsStarted, 200 ms, the rate.
    bool startLikeTheClient(const QString& index, int hz = 1000);
    // Polls every 10 ms until `done` holds; false after `ms`.
    bool pollUntil(const std::function<bool()>& done, int ms = 10000);
    // Every sample map emitted so far, in order.
    VEXO_EEG_DATA_LIST allSamples() const;
    QStringList logLines(const QString& containing) const;

    VexoEegDevice facade;
    QZDDevice* device = nullptr;
    QSignalSpy data;
    QSignalSpy impedance;
    QSignalSpy impedanceStart;
    QSignalSpy impedanceFail;
    QSignalSpy impedanceStop;
    QSignalSpy signalLost;
    QSignalSpy started;

private:
    static void capture(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QStringList m_Log;
    QtMessageHandler m_PreviousHandler = nullptr;
};
