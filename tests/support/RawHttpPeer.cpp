/*
 * Serves canned HTTP bytes on a loopback port for tests. A background thread accepts one
 * connection at a time, reads one request, records it, sends either the reply set for its path or
 * the default reply, and then ends the connection. Each connection carries one request and one
 * reply, and every start takes a fresh system-chosen port. The reply table and the request log are
 * shared with the test thread under m_Mutex.
 */
#include "support/RawHttpPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

RawHttpPeer::~RawHttpPeer()
{
    stop();
}

bool RawHttpPeer::start()
{
    stop();
    m_Listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_Listener < 0)
        return false;
    const int yes = 1;
    ::setsockopt(m_Listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname then reads it into m_Port for url().
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_Listener, 8) != 0
        || ::getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(m_Listener);
        m_Listener = -1;
        return false;
    }
    m_Port = ntohs(address.sin_port);
    m_Stopping = false;
    m_Thread = std::thread([this] { serve(); });
    return true;
}

void RawHttpPeer::stop()
{
    m_Stopping = true;
    if (m_Thread.joinable())
        m_Thread.join();
    if (m_Listener >= 0) {
        ::close(m_Listener);
        m_Listener = -1;
    }
}

// Sets the default reply, used for any path without its own.
void RawHttpPeer::setReply(const QByteArray& bytes)
{
    QMutexLocker lock(&m_Mutex);
    m_Reply = bytes;
}

void RawHttpPeer::setReply(const QByteArray& path, const QByteArray& bytes)
{
    QMutexLocker lock(&m_Mutex);
    m_PathReplies.insert(path, bytes);
}

QString RawHttpPeer::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_Port);
}

QList<QByteArray> RawHttpPeer::requests() const
{
    QMutexLocker lock(&m_Mutex);
    return m_Requests;
}

void RawHttpPeer::serve()
{
    while (!m_Stopping) {
        pollfd waiting{m_Listener, POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0)
            continue;
        const int client = ::accept(m_Listener, nullptr, nullptr);
        if (client < 0)
            continue;
        answer(client);
        ::close(client);
    }
}

void RawHttpPeer::answer(int client)
{
    // Read the request head (and a body of the announced length) before answering.
    QByteArray received;
    char chunk[4096];
    while (!m_Stopping) {
        // Once the blank line ending the head has arrived, reading stops as soon as Content-Length
        // body bytes follow it. Without a Content-Length the body is taken as empty.
        const int headEnd = received.indexOf("\r\n\r\n");
        if (headEnd >= 0) {
            int bodyLength = 0;
            for (const QByteArray& line : received.left(headEnd).split('\n')) {
                if (line.toLower().startsWith("content-length:"))
                    bodyLength = line.mid(15).trimmed().toInt();
            }
            if (received.size() >= headEnd + 4 + bodyLength)
                break;
        }
        pollfd waiting{client, POLLIN, 0};
        // A second of silence or the client closing ends reading. Whatever arrived, even nothing,
        // is still recorded and answered.
        if (::poll(&waiting, 1, 1000) <= 0)
            break;
        const ssize_t n = ::recv(client, chunk, sizeof chunk, 0);
        if (n <= 0)
            break;
        received.append(chunk, int(n));
    }
    QByteArray reply;
    {
        QMutexLocker lock(&m_Mutex);
        m_Requests.append(received);
        const QList<QByteArray> requestLine = received.left(received.indexOf('\r')).split(' ');
        QByteArray path = requestLine.value(1);
        // The query is cut off before lookup, so "/data?x=1" uses the reply set for "/data".
        path = path.left(path.indexOf('?') < 0 ? path.size() : path.indexOf('?'));
        reply = m_PathReplies.value(path, m_Reply);
    }
    // The whole reply is sent, then the write side is shut down so a client reading to the end of
    // the stream sees the reply finish. serve closes the socket afterwards.
    qsizetype sent = 0;
    while (sent < reply.size()) {
        const ssize_t n = ::send(client, reply.constData() + sent, size_t(reply.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += n;
    }
    ::shutdown(client, SHUT_WR);
}
