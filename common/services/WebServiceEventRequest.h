#pragma once

#include <QByteArray>
#include <QMetaType>

// One server event waiting in WebService's event queue: who, what, and the parameters as
// the JSON text that goes out as extra_data.
struct WebServiceEventRequest
{
    // The logged-in user when the event was queued; -1 before any login.
    qint64 m_UserId = -1;
    int m_Code = 0;
    // UTF-8 JSON text.
    QByteArray m_ExtraData;
};

Q_DECLARE_METATYPE(WebServiceEventRequest)
