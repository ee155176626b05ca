#pragma once

#include "common/eeg/VexoEegDevice.h"
#include "support/TarnHeadsetPeer.h"

#include <QSignalSpy>
#include <QStringList>

#include <functional>

class TarnDevice;

// A Tarn device of a factory type (4, 6 or 8) behind a facade, wired to a headset peer on
// loopback, with spies on the facade's signals and the device's debug lines captured. The
// tests poll by hand, as the programs' 10 ms timer would.
class TarnDeviceHarness
{
public:
    explicit TarnDeviceHarness(int type = 4);
    ~TarnDeviceHarness();
    TarnDeviceHarness(const TarnDeviceHarness&) = delete;
    TarnDeviceHarness& operator=(const TarnDeviceHarness&) = delete;

    bool start();
    // Polls every few milliseconds until `done` holds; false after `ms`.
    bool pollUntil(const std::function<bool()>& done, int ms = 5000);
    bool awaitHeader();
    // Lets the bytes in flight arrive, then polls once: everything sent is handled in one poll.
    void settle(int ms = 200);
    // Sends blocks and polls until the facade has emitted `emissions` more sample lists.
    bool receiveBlocks(int blocks, int emissions = -1);

    VEXO_EEG_DATA_LIST samples(int emission) const;
    QStringList logLines(const QString& containing) const;

    TarnHeadsetPeer peer;
    VexoEegDevice facade;
    TarnDevice* device = nullptr;
    QSignalSpy data;
    QSignalSpy battery;
    QSignalSpy impedance;
    QSignalSpy impedanceStart;
    QSignalSpy impedanceFail;
    QSignalSpy signalLost;
    QSignalSpy stopped;
    QSignalSpy started;

private:
    static void capture(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QStringList m_Log;
    QtMessageHandler m_PreviousHandler = nullptr;
};
