#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <thread>

// One part of a multipart form post as the peer received it.
struct HttpPeerPart
{
    QByteArray name;
    QByteArray fileName;
    QByteArray contentType;
    QByteArray content;
};

// One request as the peer received it.
struct HttpPeerRequest
{
    QByteArray method;
    QByteArray path;
    // Query fields, decoded.
    QList<QPair<QByteArray, QByteArray>> query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Fields of an application/x-www-form-urlencoded body, decoded.
    QList<QPair<QByteArray, QByteArray>> form;
    QList<HttpPeerPart> parts;

    QByteArray header(const QByteArray& name) const;
    QList<QByteArray> headerValues(const QByteArray& name) const;
    QByteArray queryValue(const QByteArray& name) const;
    QByteArray formValue(const QByteArray& name) const;
    bool hasFormField(const QByteArray& name) const;
};

struct HttpPeerReply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    int delayMs = 0;
};

// A local HTTP server on 127.0.0.1 that plays the server's side in tests: routes answer
// given replies, and every request is recorded so that tests assert on what went out.
class HttpPeer
{
public:
    using Handler = std::function<HttpPeerReply(const HttpPeerRequest&)>;

    HttpPeer();
    ~HttpPeer();
    HttpPeer(const HttpPeer&) = delete;
    HttpPeer& operator=(const HttpPeer&) = delete;

    // Port 0 picks a free port; a stopped peer can start again on its old port.
    bool start(quint16 port = 0);
    // The same over TLS with the given PEM certificate and key.
    bool startTls(const QString& certificateFile, const QString& keyFile, quint16 port = 0);
    void stop();
    quint16 port() const { return m_Port; }
    QString url() const;

    void route(const QByteArray& method, const QByteArray& path, Handler handler);
    void reply(const QByteArray& method, const QByteArray& path, const HttpPeerReply& reply);
    void replyJson(const QByteArray& method, const QByteArray& path, const QByteArray& json);

    QList<HttpPeerRequest> requests() const;
    QList<HttpPeerRequest> requests(const QByteArray& path) const;
    int count(const QByteArray& path) const;
    void clearRequests();

    static QList<QPair<QByteArray, QByteArray>> decodeForm(const QByteArray& body);

private:
    struct Server;
    bool listen(std::unique_ptr<Server> server, quint16 port);
    HttpPeerReply answer(const HttpPeerRequest& request);

    std::unique_ptr<Server> m_Server;
    std::thread m_Thread;
    quint16 m_Port = 0;
    bool m_Tls = false;
    mutable QMutex m_Mutex;
    std::map<QPair<QByteArray, QByteArray>, Handler> m_Routes;
    QList<HttpPeerRequest> m_Requests;
};
