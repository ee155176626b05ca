#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>

class CLogger;
class WlanReport;

// Sends the wireless report (EventWlanReport) after the network headset has been (re)connected.
// Used by each program's EEG watch; "app" names the program that sends it.
class WlanInfoSender
{
public:
    using EventSink = std::function<void(int code, const QList<QPair<QString, QVariant>>& params)>;

    // Only for the network headset (device type 4); the event is not sent while the server is
    // emulated. True when a report was read.
    static bool send(const QString& app, int deviceType, bool webEmulator, WlanReport& report, CLogger* logger,
                     const EventSink& sink);
};
