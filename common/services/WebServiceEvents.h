#pragma once

#include "common/services/WebServiceEventParam.h"

#include <QByteArray>
#include <QList>
#include <QString>

class CLogger;
class WebServiceTransport;
struct WebServiceSession;

// The server client's event log and the carers' quick actions, on the main handle. Owned by
// WebService.
class WebServiceEvents
{
public:
    explicit WebServiceEvents(WebServiceSession& session);

    static QString ParamsToJson(QList<WebServiceEventParam> params);
    bool SendEventNow(qint64 userId, int code, QByteArray extraJson);
    bool SendQuickAction(int action);

private:
    WebServiceSession& m_Session;
    WebServiceTransport& m_Transport;
    CLogger* const m_Logger;
};
