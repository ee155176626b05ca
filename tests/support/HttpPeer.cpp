#include "support/HttpPeer.h"

#include <httplib.h>

#include <QDeadlineTimer>

#include <chrono>

struct HttpPeer::Server
{
    explicit Server(std::unique_ptr<httplib::Server> made)
        : server(*made)
        , owned(std::move(made))
    {
    }
    httplib::Server& server;
    std::unique_ptr<httplib::Server> owned;
};

namespace {

QByteArray FromStd(const std::string& text)
{
    return QByteArray(text.data(), int(text.size()));
}

QByteArray ValueOf(const QList<QPair<QByteArray, QByteArray>>& list, const QByteArray& name)
{
    for (const auto& entry : list) {
        if (entry.first == name)
            return entry.second;
    }
    return QByteArray();
}

} // namespace

QByteArray HttpPeerRequest::header(const QByteArray& name) const
{
    const QList<QByteArray> values = headerValues(name);
    return values.isEmpty() ? QByteArray() : values.first();
}

QList<QByteArray> HttpPeerRequest::headerValues(const QByteArray& name) const
{
    QList<QByteArray> out;
    for (const auto& entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            out << entry.second;
    }
    return out;
}

QByteArray HttpPeerRequest::queryValue(const QByteArray& name) const
{
    return ValueOf(query, name);
}

QByteArray HttpPeerRequest::formValue(const QByteArray& name) const
{
    return ValueOf(form, name);
}

bool HttpPeerRequest::hasFormField(const QByteArray& name) const
{
    for (const auto& entry : form) {
        if (entry.first == name)
            return true;
    }
    return false;
}

HttpPeer::HttpPeer() = default;

HttpPeer::~HttpPeer()
{
    stop();
}

QList<QPair<QByteArray, QByteArray>> HttpPeer::decodeForm(const QByteArray& body)
{
    QList<QPair<QByteArray, QByteArray>> out;
    for (const QByteArray& field : body.split('&')) {
        if (field.isEmpty())
            continue;
        const int eq = field.indexOf('=');
        QByteArray name = eq < 0 ? field : field.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : field.mid(eq + 1);
        name.replace('+', ' ');
        value.replace('+', ' ');
        out.append({QByteArray::fromPercentEncoding(name), QByteArray::fromPercentEncoding(value)});
    }
    return out;
}

bool HttpPeer::start(quint16 port)
{
    stop();
    m_Tls = false;
    return listen(std::make_unique<Server>(std::make_unique<httplib::Server>()), port);
}

bool HttpPeer::startTls(const QString& certificateFile, const QString& keyFile, quint16 port)
{
    stop();
    m_Tls = true;
    auto server = std::make_unique<httplib::SSLServer>(certificateFile.toLocal8Bit().constData(),
                                                       keyFile.toLocal8Bit().constData());
    if (!server->is_valid())
        return false;
    return listen(std::make_unique<Server>(std::move(server)), port);
}

bool HttpPeer::listen(std::unique_ptr<Server> made, quint16 port)
{
    m_Server = std::move(made);
    auto serve = [this](const httplib::Request& in, httplib::Response& out, const QByteArray& body,
                        const QList<HttpPeerPart>& parts) {
        HttpPeerRequest request;
        request.method = FromStd(in.method);
        request.path = FromStd(in.path);
        for (const auto& header : in.headers)
            request.headers.append({FromStd(header.first), FromStd(header.second)});
        request.body = body;
        request.target = FromStd(in.target);
        const QByteArray& target = request.target;
        const int question = target.indexOf('?');
        if (question >= 0)
            request.query = decodeForm(target.mid(question + 1));
        if (request.header("Content-Type").startsWith("application/x-www-form-urlencoded"))
            request.form = decodeForm(request.body);
        request.parts = parts;
        const HttpPeerReply reply = answer(request);
        if (reply.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
        out.status = reply.status;
        out.set_content(reply.body.toStdString(), reply.contentType.toStdString());
    };
    auto handler = [serve](const httplib::Request& in, httplib::Response& out) {
        serve(in, out, FromStd(in.body), {});
    };
    // Bodies are read here rather than by the library, which would sort multipart parts by
    // name; the order of the parts is part of what the tests check.
    auto reading = [serve](const httplib::Request& in, httplib::Response& out, const httplib::ContentReader& reader) {
        std::string body;
        QList<HttpPeerPart> parts;
        if (in.is_multipart_form_data()) {
            reader(
                [&parts](const httplib::MultipartFormData& file) {
                    parts.append({FromStd(file.name), FromStd(file.filename), FromStd(file.content_type), {}});
                    return true;
                },
                [&parts](const char* data, size_t length) {
                    if (!parts.isEmpty())
                        parts.last().content.append(data, int(length));
                    return true;
                });
        } else {
            reader([&body](const char* data, size_t length) {
                body.append(data, length);
                return true;
            });
        }
        serve(in, out, FromStd(body), parts);
    };
    // One request per connection: an idle kept-alive connection would hold stop() for the
    // server's keep-alive time-out.
    m_Server->server.set_keep_alive_max_count(1);
    m_Server->server.Get(".*", handler);
    m_Server->server.Post(".*", reading);
    m_Server->server.Put(".*", reading);
    m_Server->server.Delete(".*", handler);

    if (port == 0) {
        const int bound = m_Server->server.bind_to_any_port("127.0.0.1");
        if (bound <= 0)
            return false;
        m_Port = quint16(bound);
    } else {
        if (!m_Server->server.bind_to_port("127.0.0.1", port))
            return false;
        m_Port = port;
    }
    m_Thread = std::thread([this] { m_Server->server.listen_after_bind(); });
    // stop() is lost on a server whose loop has not started yet, so wait for the loop.
    for (int waited = 0; !m_Server->server.is_running(); ++waited) {
        if (waited > 5000)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void HttpPeer::stop()
{
    if (!m_Server)
        return;
    {
        QMutexLocker lock(&m_Mutex);
        m_Releasing = true;
        m_HeldChanged.wakeAll();
    }
    m_Server->server.stop();
    if (m_Thread.joinable())
        m_Thread.join();
    m_Server.reset();
    QMutexLocker lock(&m_Mutex);
    m_Releasing = false;
    m_Notifications.clear();
}

QString HttpPeer::url() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_Tls ? QStringLiteral("https") : QStringLiteral("http")).arg(m_Port);
}

void HttpPeer::route(const QByteArray& method, const QByteArray& path, Handler handler)
{
    QMutexLocker lock(&m_Mutex);
    m_Routes[{method, path}] = std::move(handler);
}

void HttpPeer::reply(const QByteArray& method, const QByteArray& path, const HttpPeerReply& reply)
{
    route(method, path, [reply](const HttpPeerRequest&) { return reply; });
}

void HttpPeer::replyJson(const QByteArray& method, const QByteArray& path, const QByteArray& json)
{
    HttpPeerReply fixed;
    fixed.body = json;
    reply(method, path, fixed);
}

HttpPeerReply HttpPeer::answer(const HttpPeerRequest& request)
{
    Handler handler;
    {
        QMutexLocker lock(&m_Mutex);
        m_Requests.append(request);
        const auto it = m_Routes.find({request.method, request.path});
        if (it == m_Routes.end()) {
            HttpPeerReply missing;
            missing.status = 404;
            missing.body = "{\"status\":\"not found\"}";
            return missing;
        }
        handler = it->second;
    }
    return handler(request);
}

QList<HttpPeerRequest> HttpPeer::requests() const
{
    QMutexLocker lock(&m_Mutex);
    return m_Requests;
}

QList<HttpPeerRequest> HttpPeer::requests(const QByteArray& path) const
{
    QMutexLocker lock(&m_Mutex);
    QList<HttpPeerRequest> out;
    for (const HttpPeerRequest& request : m_Requests) {
        if (request.path == path)
            out << request;
    }
    return out;
}

int HttpPeer::count(const QByteArray& path) const
{
    return requests(path).size();
}

void HttpPeer::clearRequests()
{
    QMutexLocker lock(&m_Mutex);
    m_Requests.clear();
}

void HttpPeer::holdLongPolls(const QByteArray& path, int holdLimitMs)
{
    route("GET", path, [this, path, holdLimitMs](const HttpPeerRequest&) { return hold(path, holdLimitMs); });
}

void HttpPeer::notify(const QByteArray& path, const QByteArray& json)
{
    QMutexLocker lock(&m_Mutex);
    m_Notifications[path].append(json);
    m_HeldChanged.wakeAll();
}

int HttpPeer::heldCount(const QByteArray& path) const
{
    QMutexLocker lock(&m_Mutex);
    return m_Held.value(path);
}

bool HttpPeer::waitForHeld(const QByteArray& path, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&m_Mutex);
    while (m_Held.value(path) == 0) {
        if (!m_HeldChanged.wait(&m_Mutex, deadline))
            return m_Held.value(path) > 0;
    }
    return true;
}

HttpPeerReply HttpPeer::hold(const QByteArray& path, int holdLimitMs)
{
    HttpPeerReply reply;
    QDeadlineTimer deadline(holdLimitMs);
    QMutexLocker lock(&m_Mutex);
    ++m_Held[path];
    m_HeldChanged.wakeAll();
    while (m_Notifications.value(path).isEmpty() && !m_Releasing && !deadline.hasExpired())
        m_HeldChanged.wait(&m_Mutex, deadline);
    --m_Held[path];
    if (!m_Notifications.value(path).isEmpty())
        reply.body = m_Notifications[path].takeFirst();
    m_HeldChanged.wakeAll();
    return reply;
}
