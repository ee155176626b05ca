/*
 * Sends server events and quick actions over the session transport, and turns event parameters
 * into JSON. ParamsToJson runs when WebService::SendEvent queues an event. SendEventNow later
 * posts that text as form-encoded extra_data, and SendQuickAction posts a single action number.
 * Both requests hold the session mutex, start through BeginPost with the session owner, and free
 * the reply before returning.
 */
#include "common/services/WebServiceEvents.h"

#include "common/services/WebService.h"
#include "common/services/WebServiceLog.h"
#include "common/services/WebServiceSession.h"

#include <QDate>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTime>
#include <QUrl>

WebServiceEvents::WebServiceEvents(WebServiceSession& session)
    : m_Session(session)
    , m_Transport(session.transport)
    , m_Logger(session.logger)
{
}

// The JSON type comes from the stored QVariant, not from isText. A type missing from the switch
// hits continue and is left out of the object.
QString WebServiceEvents::ParamsToJson(QList<WebServiceEventParam> params)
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
            // Bytes are decoded as UTF-8 and sent as a JSON string.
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
    // The indented output contains newlines; the percent-encoding in SendEventNow carries them
    // through intact.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

// userId is the user recorded when the event was queued, not the session's current user.
bool WebServiceEvents::SendEventNow(qint64 userId, int code, QByteArray extraJson)
{
    WS_INFO("WebService.Отправка эвента: запрос\n");
    // Only an uninitialised service returns false; after the request is made, the method returns
    // true.
    if (!m_Session.initialized) {
        WS_ERROR("WebService.Отправка эвента: сервис не инициализирован\n");
        return false;
    }
    QMutexLocker lock(&m_Session.mutex);
    const QByteArray url = (m_Session.host + QStringLiteral("/api/event/")).toUtf8();
    // The JSON goes as a form value: a "+" or "&" in a typed text must reach the log unchanged.
    const QByteArray body = "user=" + QByteArray::number(userId) + "&event=" + QByteArray::number(code)
                            + "&extra_data=" + QUrl::toPercentEncoding(QString::fromUtf8(extraJson));
    m_Transport.BeginPost(url, body, m_Session.owner);
    WS_INFO("[%08X] WebService.Отправка эвента: POST на хост '%s' параметры: '%s'\n",
            m_Transport.RequestId(), url.constData(), body.constData());

    rapidjson::Document document;
    m_Transport.PerformWithHeaders(document);
    m_Transport.FreeReply();
    // Events are not sent twice, whatever the server answered.
    return true;
}

// Needs a login, and returns true only when the transport reports ResultOk. The body is a single
// field, for example "action=3".
bool WebServiceEvents::SendQuickAction(int action)
{
    WS_REQUIRE_LOGIN("Быстрое действие");
    QMutexLocker lock(&m_Session.mutex);
    const QByteArray url = (m_Session.host + QStringLiteral("/api/actionsms/")).toUtf8();
    const QByteArray body = "action=" + QByteArray::number(action);
    m_Transport.BeginPost(url, body, m_Session.owner);
    WS_INFO("[%08X] WebService.Быстрое действие: POST на хост '%s' параметры '%s'\n",
            m_Transport.RequestId(), url.constData(), body.constData());

    rapidjson::Document document;
    const bool ok = m_Transport.Perform(document) == WebService::ResultOk;
    m_Transport.FreeReply();
    return ok;
}
