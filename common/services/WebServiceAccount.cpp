/*
 * The account part of the server client: logging in, reading the user's own first name, and
 * listing contacts and chats with their avatar pictures, all on the session's shared main
 * transport handle. Each public request takes the session mutex, begins a GET or POST, performs it
 * into a rapidjson document, reads only the members it needs (skipping missing or mistyped ones)
 * and frees the reply on every path. Login has to come first: it stores the token, user id and
 * loggedIn flag in the session that the other calls check. It then sets the Authorization header
 * on the main handle and hands the same line to the long polls through the publish callback.
 */
#include "common/services/WebServiceAccount.h"

#include "common/services/ServerJson.h"
#include "common/services/WebService.h"
#include "common/services/WebServiceLog.h"
#include "common/services/WebServiceSession.h"

#include <QUrl>

using ServerJson::Member;

namespace {

int DefaultPort(const QUrl& url)
{
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
}

// Accepts only a valid http or https URL with a non-empty host; a relative path or any other
// scheme is refused.
bool IsWebUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

WebServiceAccount::WebServiceAccount(WebServiceSession& session,
                                     std::function<void(const QByteArray&)> publishAuthorization)
    : m_Session(session)
    , m_Transport(session.transport)
    , m_Logger(session.logger)
    , m_PublishAuthorization(std::move(publishAuthorization))
{
}

QString WebServiceAccount::RespondentName() const
{
    return m_RespondentFirstName;
}

void WebServiceAccount::ForgetRespondent()
{
    m_RespondentFirstName.clear();
}

// The old name and loggedIn are cleared before the request, so a failed attempt leaves the client
// logged out. True only when the reply had a text token and an integer user_id. A token without
// user_id still logs in and publishes the header, but the call returns false with ResultNoUserId.
bool WebServiceAccount::Login(QString login, QString password)
{
    // Not set by this call unless its request goes out.
    WebServiceTransport::ResetThreadOutcome();
    if (!m_Session.initialized) {
        WS_ERROR("WebService.Логин: сервис не инициализирован\n");
        return false;
    }
    QMutexLocker lock(&m_Session.mutex);
    m_RespondentFirstName.clear();
    m_Session.loggedIn = false;

    const QByteArray url = (m_Session.host + QStringLiteral("/api/login/")).toUtf8();
    const QByteArray body = "username=" + m_Transport.Escape(login) + "&password=" + m_Transport.Escape(password);
    m_Transport.BeginPost(url, body, m_Session.owner);
    // Neither the password nor any encoding of it is logged.
    const QByteArray logged = "username(censored!!!)=" + login.toUtf8().toBase64() + "&password(censored!!!)=";
    WS_INFO("[%08X] WebService.Логин: POST на хост '%s', параметры '%s'\n", m_Transport.RequestId(), url.constData(),
            logged.constData());

    rapidjson::Document document;
    // The flag is set for this one Perform only and cleared right after, whatever the result.
    m_Transport.SetHideToken(true);
    int r = m_Transport.Perform(document);
    m_Transport.SetHideToken(false);
    if (r == WebService::ResultOk) {
        const rapidjson::Value* token = Member(document, "token");
        if (!ServerJson::IsText(token)) {
            WS_WARNING("[%08X] WebService.Логин: не найден ключ 'token'\n", m_Transport.RequestId());
            r = WebService::ResultNoToken;
        } else {
            // The user id goes first: the long-polling loops start on m_Session.loggedIn and read the
            // id of their channel right after.
            const rapidjson::Value* userId = Member(document, "user_id");
            // Only an integer JSON number counts, signed or unsigned; a float or a string id is
            // treated as missing.
            const bool hasUserId = userId && (userId->IsInt64() || userId->IsUint64());
            if (hasUserId)
                m_Session.userId = ServerJson::Int64(*userId);

            m_Session.token = ServerJson::Text(token);
            m_Session.loggedIn = true;
            const QByteArray authorization = "Authorization: Token " + m_Session.token.toUtf8();
            m_Transport.SetAuthorization(authorization);
            // The loops' handles are busy on their own threads; each loop takes the header
            // over between its requests.
            m_PublishAuthorization(authorization);

            if (!hasUserId) {
                WS_WARNING("[%08X] WebService.Логин: не найден ключ 'user_id'\n", m_Transport.RequestId());
                r = WebService::ResultNoUserId;
            }
        }
    }
    // Freed on every path, including the failures above.
    m_Transport.FreeReply();
    return r == WebService::ResultOk && m_Session.loggedIn;
}

// The name is not cleared first, so a reply without a usable name keeps the previous one.
bool WebServiceAccount::GetUserInfo()
{
    WS_REQUIRE_LOGIN("Юзер инфо");
    QMutexLocker lock(&m_Session.mutex);
    const QByteArray url = (m_Session.host + QStringLiteral("/api/get_user_info/")).toUtf8();
    m_Transport.BeginPost(url, QByteArray(), m_Session.owner);
    WS_INFO("[%08X] WebService.Юзер инфо: POST на хост '%s'\n", m_Transport.RequestId(), url.constData());

    rapidjson::Document document;
    int r = m_Transport.Perform(document);
    if (r == WebService::ResultOk) {
        const rapidjson::Value* data = Member(document, "data");
        if (!data) {
            WS_WARNING("[%08X] WebService.Юзер инфо: не найден ключ 'data'\n", m_Transport.RequestId());
            r = WebService::ResultNoData;
        } else {
            const rapidjson::Value* userId = Member(*data, "user_id");
            // A missing or non-numeric user_id reads as 0, so the name is taken only when that 0
            // equals the session's id.
            const qint64 id = userId && userId->IsNumber() ? ServerJson::Int64(*userId) : 0;
            const rapidjson::Value* firstName = Member(*data, "first_name");
            if (ServerJson::IsText(firstName) && id == m_Session.userId)
                m_RespondentFirstName = ServerJson::Text(firstName);
        }
    }
    m_Transport.FreeReply();
    return r == WebService::ResultOk;
}

bool WebServiceAccount::IsServerHost(const QString& url) const
{
    const QUrl target(url);
    const QUrl server(m_Session.host);
    return target.host().compare(server.host(), Qt::CaseInsensitive) == 0 && DefaultPort(target) == DefaultPort(server);
}

// Reads no result code, only the reply size: a failed or empty transfer leaves m_Avatar as it was,
// and data that is not an image yields a null QImage.
void WebServiceAccount::FetchAvatar(const QString& url, ContactInfo* contact)
{
    m_Transport.FreeReply();
    // Picture links come from the server: only web links are fetched, and the token goes
    // only to our own server.
    if (!IsWebUrl(QUrl(url)))
        return;
    const bool foreign = !IsServerHost(url);
    // Headers go off for this one transfer only and are switched back on right after it, so later
    // requests on the handle carry them again.
    if (foreign)
        m_Transport.SetHeadersSent(false);
    m_Transport.SetUrl(url.toUtf8());
    m_Transport.PerformRaw();
    if (foreign)
        m_Transport.SetHeadersSent(true);
    const ReplyBuffer& reply = m_Transport.Reply();
    if (reply.m_Size > 0)
        contact->m_Avatar = QImage::fromData(reinterpret_cast<const uchar*>(reply.m_Data), int(reply.m_Size));
    m_Transport.FreeReply();
}

// The avatar fetches run one after another while the session mutex is held, so the call blocks
// until every picture has been tried.
bool WebServiceAccount::GetContacts(QList<ContactInfo>* out)
{
    WS_REQUIRE_LOGIN("Список контактов");
    QMutexLocker lock(&m_Session.mutex);
    out->clear();
    const QByteArray url = (m_Session.host + QStringLiteral("/api/contact/")).toUtf8();
    m_Transport.BeginGet(url, m_Session.owner);
    WS_INFO("[%08X] WebService.Список контактов: GET на хост '%s'\n", m_Transport.RequestId(), url.constData());

    rapidjson::Document document;
    const int r = m_Transport.Perform(document);
    if (r == WebService::ResultOk) {
        // The groups are read in this order and appended without merging duplicates, so a user
        // listed in two groups appears twice. Only each member's value is read; its key is
        // ignored.
        for (const char* groupName : {"contacts", "my_subscribes", "subscribers"}) {
            const rapidjson::Value* group = Member(document, groupName);
            if (!group || !group->IsObject())
                continue;
            for (auto it = group->MemberBegin(); it != group->MemberEnd(); ++it) {
                const rapidjson::Value& item = it->value;
                if (!item.IsObject())
                    continue;
                ContactInfo contact;
                if (const rapidjson::Value* id = Member(item, "contact_user"); id && id->IsNumber())
                    contact.m_Id = ServerJson::Int64(*id);
                contact.m_UserName = ServerJson::Text(Member(item, "contact_username"));
                contact.m_ContactName = ServerJson::Text(Member(item, "contact_last_name"));
                contact.m_FirstName = ServerJson::Text(Member(item, "contact_first_name"));
                contact.m_PictureLink = ServerJson::Text(Member(item, "photo_link"));
                contact.m_Kind = WebService::KindContact;
                if (const rapidjson::Value* types = Member(item, "account_types"); types && types->IsArray()) {
                    for (const rapidjson::Value& type : types->GetArray()) {
                        if (type.IsNumber())
                            contact.m_AccountTypes.append(ServerJson::Int32(type));
                    }
                }
                // The link is appended to the server's "/avatar/" path. An empty photo_link still
                // makes a web URL and is fetched.
                FetchAvatar(m_Session.host + QStringLiteral("/avatar/") + contact.m_PictureLink, &contact);
                out->append(contact);
            }
        }
    }
    m_Transport.FreeReply();
    return r == WebService::ResultOk;
}

// Deleted chats are skipped. A chat without a numeric id and text name and picture is dropped
// silently.
void WebServiceAccount::ReadChat(const rapidjson::Value& chat, QList<ContactInfo>* out)
{
    if (!chat.IsObject())
        return;
    const rapidjson::Value* deleted = Member(chat, "deleted");
    if (deleted && deleted->IsBool() && deleted->GetBool())
        return;
    const rapidjson::Value* id = Member(chat, "id");
    const rapidjson::Value* name = Member(chat, "name");
    const rapidjson::Value* picture = Member(chat, "picture");
    if (!id || !id->IsNumber() || !ServerJson::IsText(name) || !ServerJson::IsText(picture))
        return;

    ContactInfo contact;
    contact.m_Id = ServerJson::Int64(*id);
    contact.m_UserName = ServerJson::Text(name);
    contact.m_ContactName = contact.m_UserName;
    contact.m_PictureLink = ServerJson::Text(picture);

    // Converted to unsigned to compare with the member names that NameAsId parses. A session id of
    // -1 becomes 2^64-1 and so matches no real user.
    const quint64 ownId = quint64(qint64(m_Session.userId));
    const rapidjson::Value* opened = Member(chat, "opened");
    // When "opened" is missing or not a bool, neither branch runs and the chat keeps ContactInfo's
    // default kind.
    if (opened && opened->IsBool()) {
        // An open chat gets an unread count of -1 without reading its member maps. A closed chat
        // records every member, its own value and read mark from these maps.
        if (opened->GetBool()) {
            contact.m_Kind = WebService::KindOpenChat;
            contact.m_UnreadCount = -1;
        } else {
            contact.m_Kind = WebService::KindChat;
            if (const rapidjson::Value* users = Member(chat, "users"); users && users->IsObject()) {
                for (auto it = users->MemberBegin(); it != users->MemberEnd(); ++it) {
                    const quint64 userId = ServerJson::NameAsId(it->name);
                    contact.m_Members.append(qint64(userId));
                    if (userId == ownId && it->value.IsNumber())
                        contact.m_OwnUserValue = ServerJson::Int32(it->value);
                }
            }
            if (const rapidjson::Value* readed = Member(chat, "readed"); readed && readed->IsObject()) {
                for (auto it = readed->MemberBegin(); it != readed->MemberEnd(); ++it) {
                    if (ServerJson::NameAsId(it->name) == ownId && it->value.IsNumber())
                        contact.m_OwnReadMark = ServerJson::Int64(it->value);
                }
            }
            if (const rapidjson::Value* unreaded = Member(chat, "unreaded"); unreaded && unreaded->IsObject()) {
                for (auto it = unreaded->MemberBegin(); it != unreaded->MemberEnd(); ++it) {
                    // Any entry keyed by the own id marks the chat unread, whatever its value.
                    if (ServerJson::NameAsId(it->name) == ownId)
                        contact.m_UnreadCount = -1;
                }
            }
        }
    }

    // Pictures come over the same scheme as the server.
    if (m_Session.host.startsWith(QLatin1String("https://")) && contact.m_PictureLink.startsWith(QLatin1String("http://")))
        contact.m_PictureLink.insert(4, QLatin1Char('s'));
    else if (m_Session.host.startsWith(QLatin1String("http://")) && contact.m_PictureLink.startsWith(QLatin1String("https://")))
        contact.m_PictureLink.remove(4, 1);

    FetchAvatar(contact.m_PictureLink, &contact);
    out->append(contact);
}

// With chatId 0 the list comes from the reply's "results" array. Any other id fetches one chat
// whose whole document is the chat object.
bool WebServiceAccount::GetChats(QList<ContactInfo>* out, qint64 chatId)
{
    WS_REQUIRE_LOGIN("Список чатов");
    QMutexLocker lock(&m_Session.mutex);
    out->clear();
    QString path = m_Session.host + QStringLiteral("/core/api/chat/");
    if (chatId != 0)
        path += QString::number(chatId) + QLatin1Char('/');
    const QByteArray url = path.toUtf8();
    m_Transport.BeginGet(url, m_Session.owner);
    WS_INFO("[%08X] WebService.Список чатов: GET на хост '%s'\n", m_Transport.RequestId(), url.constData());

    rapidjson::Document document;
    const int r = m_Transport.PerformWithHeaders(document);
    if (r == WebService::ResultOk) {
        if (chatId != 0) {
            ReadChat(document, out);
        } else if (const rapidjson::Value* results = Member(document, "results"); results && results->IsArray()) {
            for (const rapidjson::Value& chat : results->GetArray())
                ReadChat(chat, out);
        }
    }
    m_Transport.FreeReply();
    return r == WebService::ResultOk;
}
