/*
 * Reads a wireless report, either on the calling thread or on a pool thread, and both paths end in
 * pass, which logs the report and hands it to the event sink. On the background path,
 * readInBackground's watcher delivers the outcome on the context's thread before pass runs.
 */
#include "engine/eegwatch/WlanInfoSender.h"

#include "common/platform/WlanReport.h"
#include "common/services/CLogger.h"
#include "common/services/WebService.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent>

bool WlanInfoSender::send(const QString& app, int deviceType, bool webEmulator, WlanReport& report, CLogger* logger,
                          const EventSink& sink)
{
    // With any other device type the report is never read.
    if (deviceType != 4)
        return false;
    QString text;
    const bool read = report.read(&text);
    return pass(app, webEmulator, read, text, logger, sink);
}

void WlanInfoSender::sendInBackground(const QString& app, int deviceType, bool webEmulator,
                                      const std::shared_ptr<WlanReport>& report, QThreadPool& pool, CLogger* logger,
                                      QObject* context, const EventSink& sink)
{
    if (deviceType != 4 || !report)
        return;
    // The logger is held through a QPointer, so if it is destroyed before the read ends, pass gets
    // null and skips logging.
    const QPointer<CLogger> log(logger);
    readInBackground(report, pool, context, [app, webEmulator, log, sink](bool read, const QString& text) {
        pass(app, webEmulator, read, text, log.data(), sink);
    });
}

void WlanInfoSender::readInBackground(const std::shared_ptr<WlanReport>& report, QThreadPool& pool,
                                      QObject* context, const ReadDone& done)
{
    if (!report || !context)
        return;
    using Outcome = QPair<bool, QString>;
    // The watcher goes with the context; the job keeps the report alive until it ends.
    auto* watcher = new QFutureWatcher<Outcome>(context);
    // The watcher is a child of context, so this handler runs on context's thread. If context is
    // deleted first, the watcher goes with it and no handler runs.
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, done] {
        const Outcome outcome = watcher->result();
        // deleteLater rather than delete, because the watcher is still inside its finished signal
        // here.
        watcher->deleteLater();
        if (done)
            done(outcome.first, outcome.second);
    });
    // The job captures report by value and so holds a share of it until the read returns.
    watcher->setFuture(QtConcurrent::run(&pool, [report] {
        QString text;
        const bool read = report->read(&text);
        return Outcome(read, text);
    }));
}

bool WlanInfoSender::pass(const QString& app, bool webEmulator, bool read, const QString& text, CLogger* logger,
                          const EventSink& sink)
{
    if (logger)
        CLogger::Info(logger, "Информация о подключенной WLAN сети:\n");
    // A failed read logs an error and sends no event.
    if (!read) {
        if (logger)
            CLogger::Error(logger, "Не удалось получить информацию о подключенной WLAN сети!!!\n");
        return false;
    }
    // The report goes into the log as it is, whatever the level mask.
    if (logger)
        emit logger->logMessage(text);
    // Sending is skipped while the server is emulated or no sink is given, yet the result still
    // reports a successful read.
    if (!webEmulator && sink)
        sink(WebService::EventWlanReport, {{QStringLiteral("app"), app}, {QStringLiteral("wlan_info"), text}});
    return true;
}
