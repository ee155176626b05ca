#include "engine/eegwatch/WlanInfoSender.h"

#include "common/platform/WlanReport.h"
#include "common/services/CLogger.h"
#include "common/services/WebService.h"

bool WlanInfoSender::send(const QString& app, int deviceType, bool webEmulator, WlanReport& report, CLogger* logger,
                          const EventSink& sink)
{
    if (deviceType != 4)
        return false;
    if (logger)
        CLogger::Info(logger, "Информация о подключенной WLAN сети:\n");
    QString text;
    if (!report.read(&text)) {
        if (logger)
            CLogger::Error(logger, "Не удалось получить информацию о подключенной WLAN сети!!!\n");
        return false;
    }
    // The report goes into the log as it is, whatever the level mask.
    if (logger)
        emit logger->logMessage(text);
    if (!webEmulator && sink)
        sink(WebService::EventWlanReport, {{QStringLiteral("app"), app}, {QStringLiteral("wlan_info"), text}});
    return true;
}
