// WebService: the two long-polling loops that announce new messages and news.

#include "common/services/ServerJson.h"
#include "common/services/WebService.h"
#include "common/services/WebServiceLog.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <QtConcurrent>

#include <curl/curl.h>

#include <algorithm>

namespace {

// The server holds a poll open for at most this long before it is asked again.
constexpr long PollTimeoutSeconds = 20;
// Pause of a loop that waits for the login; the login itself wakes it earlier.
constexpr int IdleMs = 1000;

// Aborts a poll in flight once the loops are asked to end, so that stopping does not wait
// out the server's hold.
int AbortWhenStopped(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

// "from" of a notification: a decimal text or a number; anything else is 0.
qint64 Sender(const rapidjson::Value& document)
{
    const rapidjson::Value* from = ServerJson::Member(document, "from");
    if (!from)
        return 0;
    if (from->IsString())
        return ServerJson::Text(from).toLongLong();
    if (from->IsInt64() || from->IsUint64())
        return ServerJson::Int64(*from);
    return 0;
}

} // namespace

WebService::LongPollNotice WebService::ReadLongPollNotice(const rapidjson::Value& reply, bool ownChannel,
                                                         qint64* from)
{
    const rapidjson::Value* type = ServerJson::Member(reply, "type");
    if (!ServerJson::IsText(type))
        return NoNotice;
    const QString kind = ServerJson::Text(type);
    *from = Sender(reply);
    if (*from != 0 && kind.compare(QLatin1String("message"), Qt::CaseInsensitive) == 0)
        return NoticeMessage;
    if (*from != 0 && ownChannel && kind.compare(QLatin1String("news"), Qt::CaseInsensitive) == 0)
        return NoticeNews;
    return NoNotice;
}

void WebService::setLongPollBackoff(int firstMs, int longestMs)
{
    QMutexLocker lock(&m_LongPollMutex);
    m_LongPollFirstBackoffMs = std::max(firstMs, 1);
    m_LongPollLongestBackoffMs = std::max(longestMs, m_LongPollFirstBackoffMs);
}

void WebService::PublishLongPollAuthorization(const QByteArray& header)
{
    QMutexLocker lock(&m_LongPollMutex);
    m_LongPollAuthorization = header;
    m_LongPollWake.wakeAll();
}

void WebService::LongPollOwnChannel()
{
    LongPollLoop(true);
}

void WebService::LongPollOpenChats()
{
    LongPollLoop(false);
}

void WebService::LongPollSleep(int ms, bool untilLogin)
{
    QMutexLocker lock(&m_LongPollMutex);
    // The login is checked under the lock that its wake-up takes, so that it cannot slip in
    // between the check and the wait.
    const bool loginCame = untilLogin && m_Initialized && m_LoggedIn;
    if (!m_LongPollStop && !loginCame)
        m_LongPollWake.wait(&m_LongPollMutex, QDeadlineTimer(ms));
}

void WebService::StopLongPolling()
{
    {
        QMutexLocker lock(&m_LongPollMutex);
        m_LongPollStop = true;
        m_LongPollWake.wakeAll();
    }
    // The loops use their handles until they return; whoever frees the handles waits here.
    for (QFuture<void>* loop : {&m_LongPollFuture, &m_LongPollOpenFuture}) {
        loop->cancel();
        loop->waitForFinished();
    }
}

void WebService::LongPollLoop(bool ownChannel)
{
    // The handles live until StopLongPolling has waited for this loop.
    CURL* curl = ownChannel ? m_CurlLongPoll : m_CurlLongPollOpen;
    ReplyBuffer& reply = ownChannel ? m_LongPollReply : m_LongPollOpenReply;
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &AbortWhenStopped);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &m_LongPollStop);

    curl_slist* headers = nullptr;
    QByteArray headersFor;
    int backoffMs = 0;

    while (!m_LongPollStop) {
        if (!m_Initialized || !m_LoggedIn) {
            LongPollSleep(IdleMs, true);
            continue;
        }

        QByteArray authorization;
        {
            QMutexLocker lock(&m_LongPollMutex);
            authorization = m_LongPollAuthorization;
        }
        if (authorization != headersFor) {
            curl_slist* fresh = curl_slist_append(nullptr, authorization.constData());
            fresh = curl_slist_append(fresh, "Accept-Charset: utf-8");
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, fresh);
            curl_slist_free_all(headers);
            headers = fresh;
            headersFor = authorization;
        }

        const QByteArray url = ownChannel
                                   ? (Host() + QStringLiteral("/sub/message_channel") + QString::number(m_UserId.load())
                                      + QStringLiteral(".b20"))
                                         .toUtf8()
                                   : (Host() + QStringLiteral("/sub/message_channelopen")).toUtf8();
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, PollTimeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);

        const quint32 requestId = quint32(quintptr(this)) ^ quint32(quintptr(QThread::currentThread()))
                                  ^ QRandomGenerator::global()->generate();
        if (ownChannel)
            WS_INFO("[%08X] WebService.Лонг поллинг: GET на хост '%s'\n", requestId, url.constData());
        else
            WS_INFO("[%08X] WebService.Лонг поллинг(ОЧ): GET на хост '%s'\n", requestId, url.constData());

        QElapsedTimer timer;
        timer.start();
        const CURLcode code = curl_easy_perform(curl);
        const qint64 elapsed = timer.elapsed();
        if (m_LongPollStop) {
            reply.Free();
            break;
        }

        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_off_t connectTime = 0;
        curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connectTime);

        // Only a notification the server meant to send lets the loop ask again at once; errors
        // and odd replies pause it, so that a server that is down is not hammered.
        bool answered = false;
        if (code == CURLE_OK && reply.m_Size > 0) {
            rapidjson::Document document;
            ServerJson::Parse(document, reply.m_Data, reply.m_Size);
            if (ownChannel)
                WS_INFO("[%08X] WebService.Лонг поллинг: ответ от сервера (за время: %i) (длина %i):\n'%s'\n",
                        requestId, int(elapsed), int(reply.m_Size), QByteArray(reply.m_Data, int(reply.m_Size)).constData());
            else
                WS_INFO("[%08X] WebService.Лонг поллинг(ОЧ): ответ от сервера (за время: %i) (длина %i):\n'%s'\n",
                        requestId, int(elapsed), int(reply.m_Size), QByteArray(reply.m_Data, int(reply.m_Size)).constData());

            answered = status >= 200 && status <= 299 && !document.HasParseError() && document.IsObject();
            qint64 from = 0;
            const LongPollNotice notice = answered ? ReadLongPollNotice(document, ownChannel, &from) : NoNotice;
            if (notice == NoticeMessage)
                emit longPollingNewMessage(from);
            else if (notice == NoticeNews)
                emit longPollingNewNews(from);
        }
        reply.Free();

        // A poll the server held until the time limit is the quiet case, not a failure.
        const bool heldToLimit = code == CURLE_OPERATION_TIMEDOUT && connectTime > 0;
        if (answered || heldToLimit) {
            // The server answers again after failures: the connection check that waits out
            // its pause runs now, so the state and the queued jobs come back with the server.
            if (backoffMs > 0)
                QMetaObject::invokeMethod(this, [this] { EndFailurePause(); }, Qt::QueuedConnection);
            backoffMs = 0;
            continue;
        }
        {
            QMutexLocker lock(&m_LongPollMutex);
            backoffMs = backoffMs == 0 ? m_LongPollFirstBackoffMs
                                       : int(std::min<qint64>(qint64(backoffMs) * 2, m_LongPollLongestBackoffMs));
        }
        LongPollSleep(backoffMs, false);
    }

    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
    curl_slist_free_all(headers);
}
