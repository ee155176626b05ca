#pragma once

#include "common/services/ContactInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <rapidjson/document.h>

#include <functional>

class CLogger;
class WebServiceTransport;
struct WebServiceSession;

// The server client's log-in, user info, contacts and chats (with their avatars), on the main
// handle. Owned by WebService.
class WebServiceAccount
{
public:
    // publishAuthorization hands the login's "Authorization" header line to the long polls.
    WebServiceAccount(WebServiceSession& session, std::function<void(const QByteArray&)> publishAuthorization);

    bool Login(QString login, QString password);
    bool GetUserInfo();
    bool GetContacts(QList<ContactInfo>* out);
    bool GetChats(QList<ContactInfo>* out, qint64 chatId);
    QString RespondentName() const;
    void ForgetRespondent();

private:
    void FetchAvatar(const QString& url, ContactInfo* contact);
    bool IsServerHost(const QString& url) const;
    void ReadChat(const rapidjson::Value& chat, QList<ContactInfo>* out);

    WebServiceSession& m_Session;
    WebServiceTransport& m_Transport;
    CLogger* const m_Logger;
    std::function<void(const QByteArray&)> m_PublishAuthorization;
    QString m_RespondentFirstName;
};
