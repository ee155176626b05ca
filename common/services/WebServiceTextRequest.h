#pragma once

#include <QMetaType>
#include <QString>

// Arguments of a queued message send or word prediction, copied into WebService's queues
// by the screens that ask for them.
struct WebServiceTextRequest
{
    // A chat id, or a user id when m_TargetKind is a contact.
    qint64 m_TargetId = -1;
    int m_Option = -1;
    QString m_TargetText;
    int m_TargetKind = -1;
};

Q_DECLARE_METATYPE(WebServiceTextRequest)
