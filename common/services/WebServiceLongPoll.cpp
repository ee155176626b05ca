#include "common/services/WebServiceLongPoll.h"

#include "common/services/ServerJson.h"
#include "common/services/WebServiceLog.h"
#include "common/services/WebServiceSession.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QtConcurrent>

#include <algorithm>

namespace {

// The server holds a poll open for at most this long before it is asked again.
constexpr long PollTimeoutSeconds = 20;
// Pause of a loop that waits for the login; the login itself wakes it earlier.
constexpr int IdleMs = 1000;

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

WebServiceLongPoll::WebServiceLongPoll(WebServiceSession& session)
    : m_Session(session)
    , m_Logger(session.logger)
    , m_Own(session.logger)
    , m_Open(session.logger)
{
}

WebServiceLongPoll::~WebServiceLongPoll()
{
    Stop();
    Close();
}

bool WebServiceLongPoll::Open()
{
    const bool own = m_Own.Open();
    if (!own)
        WS_ERROR("WebService.Инициализация: не создан вспомогательный CURL!\n");
    const bool open = m_Open.Open();
    if (!open)
        WS_ERROR("WebService.Инициализация: не создан вспомогательный для открытых чатов CURL!\n");
    return own && open;
}

void WebServiceLongPoll::Start()
{
    m_Stop = false;
    m_OwnFuture = QtConcurrent::run([this] { Loop(true); });
    m_OpenFuture = QtConcurrent::run([this] { Loop(false); });
}

void WebServiceLongPoll::Stop()
{
    {
        QMutexLocker lock(&m_Mutex);
        m_Stop = true;
        m_Wake.wakeAll();
    }
    // The loops use their handles until they return; whoever frees the handles waits here.
    for (QFuture<void>* loop : {&m_OwnFuture, &m_OpenFuture}) {
        loop->cancel();
        loop->waitForFinished();
    }
}

void WebServiceLongPoll::Close()
{
    m_Own.Close();
    m_Open.Close();
}

WebServiceLongPoll::Notice WebServiceLongPoll::ReadNotice(const rapidjson::Value& reply, bool ownChannel, qint64* from)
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

void WebServiceLongPoll::SetBackoff(int firstMs, int longestMs)
{
    QMutexLocker lock(&m_Mutex);
    m_FirstBackoffMs = std::max(firstMs, 1);
    m_LongestBackoffMs = std::max(longestMs, m_FirstBackoffMs);
}

void WebServiceLongPoll::PublishAuthorization(const QByteArray& header)
{
    QMutexLocker lock(&m_Mutex);
    m_Authorization = header;
    m_Wake.wakeAll();
}

void WebServiceLongPoll::Sleep(int ms, bool untilLogin)
{
    QMutexLocker lock(&m_Mutex);
    // The login is checked under the lock that its wake-up takes, so that it cannot slip in
    // between the check and the wait.
    const bool loginCame = untilLogin && m_Session.initialized && m_Session.loggedIn;
    if (!m_Stop && !loginCame)
        m_Wake.wait(&m_Mutex, QDeadlineTimer(ms));
}

void WebServiceLongPoll::Loop(bool ownChannel)
{
    // The handles live until Stop has waited for this loop.
    WebServiceTransport& transport = ownChannel ? m_Own : m_Open;
    transport.AbortWhen(&m_Stop);

    QByteArray headersFor;
    int backoffMs = 0;

    while (!m_Stop) {
        if (!m_Session.initialized || !m_Session.loggedIn) {
            Sleep(IdleMs, true);
            continue;
        }

        QByteArray authorization;
        {
            QMutexLocker lock(&m_Mutex);
            authorization = m_Authorization;
        }
        if (authorization != headersFor) {
            transport.SetAuthorization(authorization);
            headersFor = authorization;
        }

        const QString host = m_Session.Host();
        const QByteArray url = ownChannel ? (host + QStringLiteral("/sub/message_channel")
                                             + QString::number(m_Session.userId.load()) + QStringLiteral(".b20"))
                                                .toUtf8()
                                          : (host + QStringLiteral("/sub/message_channelopen")).toUtf8();
        transport.SetTimeoutSeconds(PollTimeoutSeconds);
        transport.SetUrl(url);
        transport.SetGet();

        const quint32 requestId = transport.NewRequestId(m_Session.owner);
        if (ownChannel)
            WS_INFO("[%08X] WebService.Лонг поллинг: GET на хост '%s'\n", requestId, url.constData());
        else
            WS_INFO("[%08X] WebService.Лонг поллинг(ОЧ): GET на хост '%s'\n", requestId, url.constData());

        QElapsedTimer timer;
        timer.start();
        const int code = transport.PerformRaw();
        const qint64 elapsed = timer.elapsed();
        if (m_Stop) {
            transport.FreeReply();
            break;
        }

        const long status = transport.ResponseCode();
        const qint64 connectTime = transport.ConnectTimeUs();
        const ReplyBuffer& reply = transport.Reply();

        // Only a notification the server meant to send lets the loop ask again at once; errors
        // and odd replies pause it, so that a server that is down is not hammered.
        bool answered = false;
        if (code == 0 && reply.m_Size > 0) {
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
            const Notice notice = answered ? ReadNotice(document, ownChannel, &from) : NoNotice;
            if (notice == NoticeMessage)
                emit newMessage(from);
            else if (notice == NoticeNews)
                emit newNews(from);
        }
        transport.FreeReply();

        // A poll the server held until the time limit is the quiet case, not a failure.
        const bool heldToLimit = WebServiceTransport::IsTimeout(code) && connectTime > 0;
        if (answered || heldToLimit) {
            // The server answers again after failures: the owner's connection check that waits
            // out its pause runs now, so the state and the queued jobs come back with the server.
            if (backoffMs > 0)
                emit serverBack();
            backoffMs = 0;
            continue;
        }
        {
            QMutexLocker lock(&m_Mutex);
            backoffMs = backoffMs == 0 ? m_FirstBackoffMs
                                       : int(std::min<qint64>(qint64(backoffMs) * 2, m_LongestBackoffMs));
        }
        Sleep(backoffMs, false);
    }

    transport.SetHeadersSent(false);
}
