/*
 * Plays the NeuroPlay service for tests. It runs a loopback TCP listener served by one background
 * thread, which takes one connection at a time, records each request's bytes and sends the reply
 * registered for its path. start binds (reusing the earlier port on a restart), seeds empty-object
 * replies for the three start paths and launches serve; stop raises m_Stopping and joins the
 * thread before closing the listener. Replies and recorded requests are shared with the test
 * thread under m_Mutex. A connection the peer keeps alive holds back every later connection until
 * the device closes it or stop is called.
 */
#include "support/NeuroPlayServicePeer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

NeuroPlayServicePeer::~NeuroPlayServicePeer()
{
    stop();
}

// Calls stop first so a second start joins the old thread; assigning a new thread to a
// still-joinable m_Thread would terminate the program.
bool NeuroPlayServicePeer::start()
{
    stop();
    m_Listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_Listener < 0)
        return false;
    // SO_REUSEADDR lets a restart bind the same port again while connections from the earlier run
    // linger.
    const int yes = 1;
    ::setsockopt(m_Listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(m_Port); // a restarted service comes back on its port
    socklen_t length = sizeof address;
    if (::bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_Listener, 8) != 0
        || ::getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(m_Listener);
        m_Listener = -1;
        return false;
    }
    // On the first start m_Port is 0, so the system picks a free port. getsockname reads that port
    // back so later starts and port() use it.
    m_Port = ntohs(address.sin_port);
    {
        QMutexLocker lock(&m_Mutex);
        // Only paths with no reply yet get the default, so replies a test set before start
        // survive.
        for (const char* path : {"/getinfo", "/getstates", "/getlaststate"}) {
            if (!m_Replies.contains(path))
                m_Replies.insert(path, Reply{{HttpReply("{}")}, 0, false});
        }
    }
    // Cleared before the thread starts; if it were still true from stop, the new thread would exit
    // at once.
    m_Stopping = false;
    m_Thread = std::thread([this] { serve(); });
    return true;
}

void NeuroPlayServicePeer::stop()
{
    // Joining before closing the listener keeps serve from polling a closed descriptor. serve
    // notices the flag within its 20 ms poll.
    m_Stopping = true;
    if (m_Thread.joinable())
        m_Thread.join();
    if (m_Listener >= 0) {
        ::close(m_Listener);
        m_Listener = -1;
    }
}

void NeuroPlayServicePeer::setReply(const QByteArray& path, const Reply& reply)
{
    QMutexLocker lock(&m_Mutex);
    m_Replies.insert(path, reply);
}

void NeuroPlayServicePeer::setReply(const QByteArray& path, const QByteArray& whole)
{
    // Sends one piece, with no pause, and keeps the connection open.
    setReply(path, Reply{{whole}, 0, false});
}

QList<QByteArray> NeuroPlayServicePeer::requests() const
{
    QMutexLocker lock(&m_Mutex);
    return m_Requests;
}

int NeuroPlayServicePeer::requestCount(const QByteArray& path) const
{
    QMutexLocker lock(&m_Mutex);
    int count = 0;
    for (const QByteArray& request : m_Requests) {
        // Counts only GET requests whose target equals path exactly. The trailing space keeps
        // "/getdata" from matching "/getdataX", and a query string makes the target a different
        // one.
        if (request.startsWith("GET " + path + " "))
            ++count;
    }
    return count;
}

QByteArray NeuroPlayServicePeer::HttpReply(const QByteArray& body, qint64 announced)
{
    // announced may differ from body.size(), which lets a test send a head that promises more or
    // fewer bytes than actually follow.
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(announced)
        + "\r\nConnection: keep-alive\r\n\r\n" + body;
}

double NeuroPlayServicePeer::Value(int block, int channel, int sample)
{
    // Encodes the position in the value: Value(2, 3, 4) is 2000 + 300 + 4 + 0.25 = 2304.25. While
    // channel stays below 10 and sample below 100, a misplaced value shows which block, channel
    // and sample it came from.
    return block * 1000 + channel * 100 + sample + 0.25;
}

QByteArray NeuroPlayServicePeer::DataBody(int blocks, int samples, double firstTime)
{
    QJsonArray data;
    for (int b = 0; b < blocks; ++b) {
        QJsonArray channels;
        // Every block carries eight channels.
        for (int c = 0; c < 8; ++c) {
            QJsonArray values;
            for (int i = 0; i < samples; ++i)
                values.append(Value(b, c, i));
            channels.append(values);
        }
        data.append(QJsonObject{{"t", firstTime + b}, {"d", channels}});
    }
    // "samples" holds the total over all blocks, blocks times samples.
    const QJsonObject root{{"result", true}, {"samples", blocks * samples}, {"data", data}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

void NeuroPlayServicePeer::serve()
{
    while (!m_Stopping) {
        pollfd waiting{m_Listener, POLLIN, 0};
        // The 20 ms poll lets the loop recheck m_Stopping instead of blocking in accept.
        if (::poll(&waiting, 1, 20) <= 0)
            continue;
        const int client = ::accept(m_Listener, nullptr, nullptr);
        if (client < 0)
            continue;
        // Each connection is answered to its end on this thread before the next one is accepted.
        answer(client);
        ::close(client);
    }
}

void NeuroPlayServicePeer::answer(int client)
{
    auto complete = [](const QByteArray& received) {
        // The device's last header is its Accept line; a blank line ends any other request.
        for (const QByteArray& line : received.split('\n').mid(0, received.count('\n'))) {
            if (line.startsWith("Accept:") || line.isEmpty() || line == "\r")
                return true;
        }
        return false;
    };
    QByteArray received;
    char chunk[4096];
    while (!m_Stopping && !complete(received)) {
        pollfd waiting{client, POLLIN, 0};
        if (::poll(&waiting, 1, 20) == 0)
            continue;
        const ssize_t n = ::recv(client, chunk, sizeof chunk, 0);
        // If the device closes or recv fails, the connection ends unanswered and the request is
        // not recorded.
        if (n <= 0)
            return;
        received.append(chunk, int(n));
    }
    if (m_Stopping)
        return;
    Reply reply;
    bool known = false;
    {
        QMutexLocker lock(&m_Mutex);
        m_Requests.append(received);
        // The target is the second space-separated word, matched with any query string included.
        const QByteArray path = received.split(' ').value(1);
        known = m_Replies.contains(path);
        // The reply is copied under the lock and sent after the lock is released, so a test's
        // setReply never waits on a slow send.
        reply = m_Replies.value(path);
    }
    // For an unknown path, or a reply with no pieces, serve closes the connection without sending
    // a byte.
    if (!known || reply.pieces.isEmpty())
        return;
    for (int i = 0; i < reply.pieces.size(); ++i) {
        // The pause comes only between pieces, never before the first.
        if (i > 0 && reply.pauseMs > 0)
            QThread::msleep(ulong(reply.pauseMs));
        const QByteArray& piece = reply.pieces.at(i);
        qsizetype sent = 0;
        while (sent < piece.size()) {
            // MSG_NOSIGNAL makes a send to a closed connection return an error instead of raising
            // SIGPIPE. A failed send abandons the rest of the reply.
            const ssize_t n = ::send(client, piece.constData() + sent, size_t(piece.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += n;
        }
    }
    if (reply.closeAfter)
        return;
    // Keep-alive: the connection stays until the device closes it.
    while (!m_Stopping) {
        pollfd waiting{client, POLLIN, 0};
        if (::poll(&waiting, 1, 20) == 0)
            continue;
        // Further requests on a kept connection are read and discarded, neither recorded nor
        // answered.
        if (::recv(client, chunk, sizeof chunk, 0) <= 0)
            return;
    }
}
