#pragma once

#include <QMetaType>

// Arguments of a queued fetch of a chat's latest messages, given by the message screen.
struct WebServiceMessagesRequest
{
    qint64 m_ChatId = -1;
    int m_Recent = 0;
    // The ContactInfo kind of the chat.
    int m_ChatKind = -1;
};

Q_DECLARE_METATYPE(WebServiceMessagesRequest)
