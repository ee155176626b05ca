#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class CLogger;
class QObject;
class QThreadPool;
class WlanReport;

// Sends the wireless report (EventWlanReport) after the network headset has been (re)connected.
// Used by each program's EEG watch; "app" names the program that sends it.
class WlanInfoSender
{
public:
    using EventSink = std::function<void(int code, const QList<QPair<QString, QVariant>>& params)>;
    using ReadDone = std::function<void(bool read, const QString& text)>;

    // Only for the network headset (device type 4); the event is not sent while the server is
    // emulated. True when a report was read. Reads on the calling thread.
    static bool send(const QString& app, int deviceType, bool webEmulator, WlanReport& report, CLogger* logger,
                     const EventSink& sink);
    // As send, but the report is read on a thread of pool, so that a query that hangs holds no
    // window; the log lines and the event follow on context's thread once it is read (nothing
    // when context is gone by then). The pool's owner cancels the report and waits for the pool
    // before it goes, so that no read outlives it.
    static void sendInBackground(const QString& app, int deviceType, bool webEmulator,
                                 const std::shared_ptr<WlanReport>& report, QThreadPool& pool, CLogger* logger,
                                 QObject* context, const EventSink& sink);
    // Reads the report on a thread of pool and hands the outcome to done on context's thread.
    static void readInBackground(const std::shared_ptr<WlanReport>& report, QThreadPool& pool, QObject* context,
                                 const ReadDone& done);

private:
    static bool pass(const QString& app, bool webEmulator, bool read, const QString& text, CLogger* logger,
                     const EventSink& sink);
};
