// WebService: the server's event log (job 13).

#include "common/services/WebService.h"
#include "common/services/WebServiceLog.h"

#include <QDate>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTime>
#include <QUrl>

#include <curl/curl.h>

QString WebService::EventParamsToJson(QList<WebServiceEventParam> params)
{
    QJsonObject object;
    for (const WebServiceEventParam& param : qAsConst(params)) {
        const QVariant& value = param.value;
        QJsonValue json;
        switch (int(value.userType())) {
        case QMetaType::Bool:
            json = value.toBool();
            break;
        case QMetaType::Int:
            json = value.toInt();
            break;
        case QMetaType::UInt:
            json = qint32(value.toUInt());
            break;
        case QMetaType::LongLong:
            json = value.toLongLong();
            break;
        case QMetaType::ULongLong:
            json = qint64(value.toULongLong());
            break;
        case QMetaType::Double:
            json = value.toDouble();
            break;
        case QMetaType::QString:
            json = value.toString();
            break;
        case QMetaType::QByteArray:
            json = QString::fromUtf8(value.toByteArray());
            break;
        case QMetaType::QDate:
            json = value.toDate().toString(QStringLiteral("dd.MM.yyy"));
            break;
        case QMetaType::QTime:
            json = value.toTime().toString(QStringLiteral("hh:mm:ss:zzz"));
            break;
        case QMetaType::QDateTime:
            json = value.toDateTime().toString(QStringLiteral("dd.MM.yyy hh:mm:ss:zzz"));
            break;
        default:
            continue;
        }
        // A later parameter of the same name replaces the earlier one.
        object.insert(param.name, json);
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

void WebService::SendEvent(int code, QList<WebServiceEventParam> params)
{
    if (code == EventLoginFailed) {
        // The event log is no place for a password, not even encoded.
        for (WebServiceEventParam& param : params) {
            if (param.name == QLatin1String("password"))
                param = WebServiceEventParam(param.name, QStringLiteral("***"));
        }
    }
    params.append(WebServiceEventParam(QStringLiteral("source"), m_ClientName));

    WebServiceEventRequest request;
    request.m_UserId = m_UserId;
    request.m_Code = code;
    request.m_ExtraData = EventParamsToJson(params).toUtf8();

    QMutexLocker lock(&m_QueueMutex);
    m_Events.append(request);
    m_Jobs.append(JobEvent);
}

bool WebService::SendEventNow(qint64 userId, int code, QByteArray extraJson)
{
    WS_INFO("WebService.Отправка эвента: запрос\n");
    if (!m_Initialized) {
        WS_ERROR("WebService.Отправка эвента: сервис не инициализирован\n");
        return false;
    }
    QMutexLocker lock(&m_Mutex);
    const QByteArray url = (m_Host + QStringLiteral("/api/event/")).toUtf8();
    curl_easy_setopt(m_Curl, CURLOPT_URL, url.constData());
    // The JSON goes as a form value: a "+" or "&" in a typed text must reach the log unchanged.
    const QByteArray body = "user=" + QByteArray::number(userId) + "&event=" + QByteArray::number(code)
                            + "&extra_data=" + QUrl::toPercentEncoding(QString::fromUtf8(extraJson));
    SetFormBody(body);
    SetLowSpeedLimits();
    NewRequestId();
    WS_INFO("[%08X] WebService.Отправка эвента: POST на хост '%s' параметры: '%s'\n", m_RequestId, url.constData(),
            body.constData());

    rapidjson::Document document;
    PerformWithHeaders(document);
    FreeReply();
    // Events are not sent twice, whatever the server answered.
    return true;
}
