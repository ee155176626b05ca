/*
 * Runs a cpp-httplib server on its own thread and routes every request through one handler. That
 * handler turns each httplib request into an HttpPeerRequest, logs it, and looks up a handler by
 * exact method and path. Routes and the request log share one mutex, so tests can read the log and
 * change routes while the server thread answers. start or startTls binds, then waits until the
 * loop runs. stop stops the loop, joins the thread and frees the server.
 */
#include "support/HttpPeer.h"

#include <httplib.h>

#include <chrono>

struct HttpPeer::Server
{
    // `server` is declared before `owned`, so it binds to the object while `made` still holds it.
    // The move into `owned` happens afterwards. This lets a plain server and a TLS server be
    // driven through one reference.
    explicit Server(std::unique_ptr<httplib::Server> made)
        : server(*made)
        , owned(std::move(made))
    {
    }
    httplib::Server& server;
    std::unique_ptr<httplib::Server> owned;
};

namespace {

// The explicit length keeps embedded zero bytes.
QByteArray FromStd(const std::string& text)
{
    return QByteArray(text.data(), int(text.size()));
}

// Returns the first match by exact name. An absent field and an empty value both give an empty
// array, and hasFormField tells the two apart.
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

// Names match case-insensitively, and every value is kept in the order it was received.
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

// '+' becomes a space before percent-decoding, so an encoded "%2B" stays a plus. Example:
// "a=1+2&b&c=%2B" gives (a, "1 2"), (b, "") and (c, "+").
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
    // Stopping first means a running peer can be restarted.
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
    // A certificate or key that fails to load gives false before anything is bound.
    if (!server->is_valid())
        return false;
    return listen(std::make_unique<Server>(std::move(server)), port);
}

bool HttpPeer::listen(std::unique_ptr<Server> made, quint16 port)
{
    m_Server = std::move(made);
    // Runs on the server's thread for every request, whatever its path.
    auto handler = [this](const httplib::Request& in, httplib::Response& out) {
        HttpPeerRequest request;
        request.method = FromStd(in.method);
        request.path = FromStd(in.path);
        for (const auto& header : in.headers)
            request.headers.append({FromStd(header.first), FromStd(header.second)});
        request.body = FromStd(in.body);
        const QByteArray target = FromStd(in.target);
        const int question = target.indexOf('?');
        if (question >= 0)
            request.query = decodeForm(target.mid(question + 1));
        // Form fields are decoded only for a urlencoded body. Multipart parts come through
        // `in.files` instead.
        if (request.header("Content-Type").startsWith("application/x-www-form-urlencoded"))
            request.form = decodeForm(request.body);
        for (const auto& file : in.files)
            request.parts.append({FromStd(file.second.name), FromStd(file.second.filename),
                                  FromStd(file.second.content_type), FromStd(file.second.content)});
        const HttpPeerReply reply = answer(request);
        if (reply.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
        out.status = reply.status;
        out.set_content(reply.body.toStdString(), reply.contentType.toStdString());
    };
    // One request per connection: an idle kept-alive connection would hold stop() for the
    // server's keep-alive time-out.
    m_Server->server.set_keep_alive_max_count(1);
    // The ".*" patterns send every path to one handler, which then does its own exact lookup.
    m_Server->server.Get(".*", handler);
    m_Server->server.Post(".*", handler);
    m_Server->server.Put(".*", handler);
    m_Server->server.Delete(".*", handler);

    if (port == 0) {
        // Binding only to loopback keeps the peer local. The port the system picked becomes the
        // port that url() reports.
        const int bound = m_Server->server.bind_to_any_port("127.0.0.1");
        if (bound <= 0)
            return false;
        m_Port = quint16(bound);
    } else {
        if (!m_Server->server.bind_to_port("127.0.0.1", port))
            return false;
        m_Port = port;
    }
    // If start later returns false, `m_Server` and the thread are kept, so stop() and the
    // destructor still tear them down.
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
    // Order matters: stop the loop, join the thread, then free the server. Freeing it before the
    // join would destroy it under the running loop.
    m_Server->server.stop();
    if (m_Thread.joinable())
        m_Thread.join();
    m_Server.reset();
}

QString HttpPeer::url() const
{
    // The last port is still used after stop().
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_Tls ? QStringLiteral("https") : QStringLiteral("http")).arg(m_Port);
}

void HttpPeer::route(const QByteArray& method, const QByteArray& path, Handler handler)
{
    QMutexLocker lock(&m_Mutex);
    // A second route for the same method and path replaces the first. The path never includes the
    // query string.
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
        // The request is logged before the lookup, so requests that get a 404 are logged as well.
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
    // The handler is copied out and called after the lock is released. It can then call route or
    // requests on this peer without deadlocking on the mutex.
    return handler(request);
}

QList<HttpPeerRequest> HttpPeer::requests() const
{
    QMutexLocker lock(&m_Mutex);
    return m_Requests;
}

// Paths must match exactly.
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
