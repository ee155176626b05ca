/*
 * Fetches and sends chat messages and news through the session's transport, and reads what the
 * server returns. Every method follows the same order: the login check, then the session mutex
 * held to the end, a URL built from the session host, BeginGet or BeginPost with the session
 * owner, Perform into a JSON document, reading the reply, and FreeReply before returning. Results
 * go into containers that the caller passes in. A method returns true only on ResultOk;
 * GetPredictions also accepts ResultStatusNotOk. A reply that lacks its key is logged and becomes
 * a failure code.
 */
#include "common/services/WebServiceMessages.h"

#include "common/services/ServerJson.h"
#include "common/services/WebService.h"
#include "common/services/WebServiceLog.h"
#include "common/services/WebServiceSession.h"

#include <algorithm>

using ServerJson::Member;

namespace {

// The server's time stamps end in four characters we do not read (fractions and zone);
// the date comes before the first "T", the time after it.
void SplitStamp(QString stamp, const QString& timeFormat, QDate* date, QTime* time)
{
    // Drops the last four characters, so a stamp shorter than four characters becomes empty and
    // yields an invalid date and time.
    stamp.chop(4);
    // Without a "T" the whole text is parsed as the date, and the time is parsed from an empty
    // string, which gives an invalid QTime.
    const int t = stamp.indexOf(QLatin1Char('T'));
    const QString datePart = t < 0 ? stamp : stamp.left(t);
    const QString timePart = t < 0 ? QString() : stamp.mid(t + 1);
    *date = QDate::fromString(datePart, QStringLiteral("yyyy-MM-dd"));
    *time = QTime::fromString(timePart, timeFormat);
}

} // namespace

WebServiceMessages::WebServiceMessages(WebServiceSession& session)
    : m_Session(session)
    , m_Transport(session.transport)
    , m_Logger(session.logger)
{
}

bool WebServiceMessages::GetMessages(qint64 chatId, int recent, QList<ContactMessage>* out)
{
    // The check returns false before the mutex is taken, so out is left untouched.
    WS_REQUIRE_LOGIN("Получить сообщения");
    // The lock stays held until return, so the shared transport and its reply buffer carry only
    // one request at a time.
    QMutexLocker lock(&m_Session.mutex);
    const QByteArray url = (m_Session.host + QStringLiteral("/core/api/messages_inchat/")
                            + QStringLiteral("?chat_id=%1&recent=%2").arg(chatId).arg(recent))
                               .toUtf8();
    m_Transport.BeginGet(url, m_Session.owner);
    WS_INFO("[%08X] WebService.Получить сообщения: GET на хост '%s' из чата: %llu, количество: %i\n",
            m_Transport.RequestId(), url.constData(), static_cast<unsigned long long>(chatId), recent);

    rapidjson::Document document;
    // On any result other than ResultOk the reply is not read, but FreeReply below still runs.
    int r = m_Transport.Perform(document);
    if (r == WebService::ResultOk) {
        const rapidjson::Value* messages = Member(document, "messages_in_chat");
        if (messages && messages->IsArray()) {
            // out is not cleared here, so the messages are appended after whatever the caller's
            // list already holds.
            for (const rapidjson::Value& item : messages->GetArray()) {
                const rapidjson::Value* from = Member(item, "from_user_id");
                const rapidjson::Value* created = Member(item, "create_time");
                const rapidjson::Value* text = Member(item, "text");
                const rapidjson::Value* firstName = Member(item, "from_user__first_name");
                const rapidjson::Value* lastName = Member(item, "from_user__last_name");
                const rapidjson::Value* id = Member(item, "id");
                // An item missing any of these fields, or holding a wrong type, is skipped without
                // a log line; translated_text is the only optional field.
                if (!from || !from->IsNumber() || !ServerJson::IsText(created) || !ServerJson::IsText(text)
                    || !ServerJson::IsText(firstName) || !ServerJson::IsText(lastName) || !id || !id->IsNumber())
                    continue;
                ContactMessage message;
                // The text is upper-cased, and so is the translation below.
                message.m_Text = ServerJson::Text(text).toUpper();
                if (const rapidjson::Value* translated = Member(item, "translated_text"); ServerJson::IsText(translated))
                    message.m_TranslatedText = ServerJson::Text(translated).toUpper();
                SplitStamp(ServerJson::Text(created), QStringLiteral("hh:mm:ss.zzz"), &message.m_Date, &message.m_Time);
                // The message counts as the user's own when its sender id equals the session's
                // userId.
                message.m_Own = ServerJson::Int64(*from) == m_Session.userId;
                message.m_Id = ServerJson::Int64(*id);
                // The author is "first last", or just the first name when the last name is empty.
                message.m_Author = ServerJson::Text(firstName);
                const QString last = ServerJson::Text(lastName);
                if (!last.isEmpty())
                    message.m_Author += QLatin1Char(' ') + last;
                out->append(message);
            }
        } else {
            WS_WARNING("[%08X] WebService.Получить сообщения: не найден ключ 'messages_in_chat'\n",
                       m_Transport.RequestId());
            // The result becomes false, and no item has been appended.
            r = WebService::ResultNoMessages;
        }
    }
    m_Transport.FreeReply();
    return r == WebService::ResultOk;
}

bool WebServiceMessages::GetNews(qint64 feedId, QList<NewsMessage>* out)
{
    WS_REQUIRE_LOGIN("Список новостей");
    QMutexLocker lock(&m_Session.mutex);
    // Unlike GetMessages, this method starts from an empty list.
    out->clear();
    const QByteArray url = (m_Session.host + QStringLiteral("/api/news/get?channel=") + QString::number(feedId)
                            + QStringLiteral("&is_deleted=false&expire_check=false"))
                               .toUtf8();
    m_Transport.BeginGet(url, m_Session.owner);
    WS_INFO("[%08X] WebService.Список новостей: GET на хост '%s' для ленты %llu\n",
            m_Transport.RequestId(), url.constData(), static_cast<unsigned long long>(feedId));

    rapidjson::Document document;
    int r = m_Transport.Perform(document);
    if (r == WebService::ResultOk) {
        const rapidjson::Value* data = Member(document, "data");
        // A "data" that is present but is not an object leaves the result ok and the list empty.
        if (!data) {
            WS_WARNING("[%08X] WebService.Список новостей: не найден ключ 'data'\n", m_Transport.RequestId());
            r = WebService::ResultNoData;
        } else if (data->IsObject()) {
            // Each member of "data" is one news item, and the member's name gives its id.
            for (auto it = data->MemberBegin(); it != data->MemberEnd(); ++it) {
                const rapidjson::Value& item = it->value;
                NewsMessage news;
                news.m_Id = qint64(ServerJson::NameAsId(it->name));
                SplitStamp(ServerJson::Text(Member(item, "date")), QStringLiteral("hh:mm"), &news.m_Date, &news.m_Time);
                // Newlines in the text become "<br>" line breaks.
                news.m_Text = ServerJson::Text(Member(item, "text")).replace(QLatin1String("\n"), QLatin1String("<br>"));
                if (const rapidjson::Value* link = Member(item, "url"); ServerJson::IsText(link))
                    news.m_Url = ServerJson::Text(link);
                if (const rapidjson::Value* showTime = Member(item, "url_show_time"); showTime && showTime->IsNumber()) {
                    const qint64 seconds = ServerJson::Int64(*showTime);
                    // A value below 1 becomes 10, and anything larger than INT_MAX is clamped: 0
                    // gives 10, 5 gives 5.
                    news.m_UrlShowTime = seconds < 1 ? 10 : int(std::min<qint64>(seconds, INT_MAX));
                }
                out->append(news);
            }
            // The items are sorted by id from newest to oldest, comparing as unsigned; ids 3, 7, 5
            // end up as 7, 5, 3. Because the sort is stable, equal ids keep the server's order.
            std::stable_sort(out->begin(), out->end(), [](const NewsMessage& a, const NewsMessage& b) {
                return quint64(a.m_Id) > quint64(b.m_Id);
            });
        }
    }
    m_Transport.FreeReply();
    return r == WebService::ResultOk;
}

bool WebServiceMessages::GetNewsFeeds(QList<NewsFeedInfo>* out)
{
    WS_REQUIRE_LOGIN("Список новостных лент");
    QMutexLocker lock(&m_Session.mutex);
    out->clear();
    const QByteArray url = (m_Session.host + QStringLiteral("/api/news/channels")).toUtf8();
    m_Transport.BeginGet(url, m_Session.owner);
    WS_INFO("[%08X] WebService.Список новостных лент: GET на хост '%s'\n", m_Transport.RequestId(), url.constData());

    rapidjson::Document document;
    int r = m_Transport.Perform(document);
    if (r == WebService::ResultOk) {
        const rapidjson::Value* data = Member(document, "data");
        if (!data) {
            WS_WARNING("[%08X] WebService.Список новостных лент: не найден ключ 'data'\n", m_Transport.RequestId());
            r = WebService::ResultNoData;
        } else if (data->IsObject()) {
            for (auto it = data->MemberBegin(); it != data->MemberEnd(); ++it) {
                const rapidjson::Value& item = it->value;
                NewsFeedInfo feed;
                feed.m_Id = qint64(ServerJson::NameAsId(it->name));
                feed.m_FeedName = ServerJson::Text(Member(item, "name"));
                // up_to_date and news_count are set only when they are numbers; otherwise the
                // defaults of NewsFeedInfo remain.
                if (const rapidjson::Value* upToDate = Member(item, "up_to_date"); upToDate && upToDate->IsNumber())
                    feed.m_UpToDate = ServerJson::Int32(*upToDate);
                if (const rapidjson::Value* count = Member(item, "news_count"); count && count->IsNumber())
                    feed.m_NewsCount = ServerJson::Int32(*count);
                out->append(feed);
            }
        }
    }
    m_Transport.FreeReply();
    return r == WebService::ResultOk;
}

bool WebServiceMessages::GetUnreadNews(QMap<quint64, quint64>* out)
{
    WS_REQUIRE_LOGIN("Непрочитанные новости");
    QMutexLocker lock(&m_Session.mutex);
    out->clear();
    const QByteArray url = (m_Session.host + QStringLiteral("/api/news/unread")).toUtf8();
    m_Transport.BeginGet(url, m_Session.owner);
    WS_INFO("[%08X] WebService.Непрочитанные новости: GET на хост '%s'\n", m_Transport.RequestId(), url.constData());

    rapidjson::Document document;
    int r = m_Transport.Perform(document);
    if (r == WebService::ResultOk) {
        const rapidjson::Value* data = Member(document, "data");
        if (!data) {
            WS_WARNING("[%08X] WebService.Непрочитанные новости: не найден ключ 'data'\n", m_Transport.RequestId());
            r = WebService::ResultNoData;
        } else if (data->IsObject()) {
            // The key is the feed id taken from the member name and the value is the unread count;
            // QMap::insert replaces an earlier value for the same key.
            for (auto it = data->MemberBegin(); it != data->MemberEnd(); ++it)
                out->insert(ServerJson::NameAsId(it->name), ServerJson::UInt64(it->value));
        }
    }
    m_Transport.FreeReply();
    return r == WebService::ResultOk;
}

bool WebServiceMessages::GetUnreadMessages(QMap<quint64, qint64>* out, QMap<quint64, qint64>* stale)
{
    WS_REQUIRE_LOGIN("Непрочитанные сообщения");
    QMutexLocker lock(&m_Session.mutex);
    // out is not cleared, so the counts merge into the caller's map, and a chat already present
    // has its count replaced.
    stale->clear();
    const QByteArray url = (m_Session.host + QStringLiteral("/core/api/unread_messages_inchats/")).toUtf8();
    m_Transport.BeginGet(url, m_Session.owner);
    WS_INFO("[%08X] WebService.Непрочитанные сообщения: GET на хост '%s'\n", m_Transport.RequestId(), url.constData());

    rapidjson::Document document;
    int r = m_Transport.Perform(document);
    if (r == WebService::ResultOk) {
        const rapidjson::Value* chats = Member(document, "all_unreaded_in_chats");
        if (!chats) {
            WS_WARNING("[%08X] WebService.Непрочитанные сообщения: не найден ключ 'all_unreaded_in_chats'\n",
                       m_Transport.RequestId());
            r = WebService::ResultNoData;
        } else if (chats->IsObject()) {
            for (auto it = chats->MemberBegin(); it != chats->MemberEnd(); ++it) {
                const rapidjson::Value* count = Member(it->value, "unreaded");
                // A chat entry without "unreaded" adds nothing.
                if (count)
                    out->insert(ServerJson::NameAsId(it->name), ServerJson::Int64(*count));
            }
        }
    }
    m_Transport.FreeReply();
    return r == WebService::ResultOk;
}

bool WebServiceMessages::SendMessage(const WebServiceTextRequest& request, std::optional<qint64>* sentToChat)
{
    WS_REQUIRE_LOGIN("Отправка сообщения");
    QMutexLocker lock(&m_Session.mutex);
    const QByteArray url = (m_Session.host + QStringLiteral("/api/write_message/")).toUtf8();
    // KindContact sends the message to a user; any other kind sends it to a chat.
    const QByteArray target = request.m_TargetKind == WebService::KindContact ? "to_user_id=" : "chat_id=";
    // Only the message text is escaped; the id goes in as a plain decimal number.
    const QByteArray body =
        target + QByteArray::number(request.m_TargetId) + "&message=" + m_Transport.Escape(request.m_TargetText);
    m_Transport.BeginPost(url, body, m_Session.owner);
    WS_INFO("[%08X] WebService.Отправка сообщения: POST на хост '%s' параметры '%s'\n",
            m_Transport.RequestId(), url.constData(), body.constData());

    rapidjson::Document document;
    const int r = m_Transport.Perform(document);
    if (r == WebService::ResultOk) {
        // sentToChat is set only when the reply holds a numeric chat_id; otherwise it keeps
        // whatever the caller put there.
        if (const rapidjson::Value* chatId = Member(document, "chat_id"); chatId && chatId->IsNumber())
            *sentToChat = ServerJson::Int64(*chatId);
    }
    m_Transport.FreeReply();
    return r == WebService::ResultOk;
}

bool WebServiceMessages::GetPredictions(QString text, QStringList* predictions, bool* endOfWord, QString* lastWord)
{
    WS_REQUIRE_LOGIN("Предиктор");
    QMutexLocker lock(&m_Session.mutex);
    const QByteArray url = (m_Session.host + QStringLiteral("/api/predict/")).toUtf8();
    // The predictor looks at the last three words only.
    QStringList words = text.toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // For example, "we are going home" is sent as "ARE GOING HOME".
    if (words.size() > 3)
        words = words.mid(words.size() - 3);
    const QByteArray body = "string=" + m_Transport.Escape(words.join(QLatin1Char(' ')));
    m_Transport.BeginPost(url, body, m_Session.owner);
    WS_INFO("[%08X] WebService.Предиктор: POST на хост '%s' параметры '%s'\n", m_Transport.RequestId(), url.constData(),
            body.constData());

    rapidjson::Document document;
    const int r = m_Transport.Perform(document);
    // ResultStatusNotOk also counts as success for the caller, but then none of the outputs is
    // changed.
    bool ok = r == WebService::ResultOk || r == WebService::ResultStatusNotOk;
    if (r == WebService::ResultOk) {
        // The predictions are cleared only on ResultOk; the old list stays in place on every other
        // result.
        predictions->clear();
        if (const rapidjson::Value* data = Member(document, "data"); data && data->IsArray()) {
            // At most four predictions are taken, each upper-cased.
            const rapidjson::SizeType count = std::min<rapidjson::SizeType>(data->Size(), 4);
            for (rapidjson::SizeType i = 0; i < count; ++i)
                predictions->append(ServerJson::Text(&(*data)[i]).toUpper());
        }
        // endOfWord becomes true only for "True" in any letter case, and false for any other text;
        // when the key is absent it is left unchanged.
        if (const rapidjson::Value* end = Member(document, "endOfWord"); end)
            *endOfWord = ServerJson::Text(end).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        // lastWord is replaced only when the reply carries "last_word".
        if (const rapidjson::Value* last = Member(document, "last_word"); last)
            *lastWord = ServerJson::Text(last);
    }
    m_Transport.FreeReply();
    return ok;
}
