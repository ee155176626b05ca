#include "support/ClosingPeer.h"

#include <QElapsedTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

ClosingPeer::~ClosingPeer()
{
    stop();
}

QString ClosingPeer::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_Port);
}

bool ClosingPeer::start(unsigned short port)
{
    stop();
    // Not inherited by a program the test starts: a copy of the listener there would share
    // the port with the peer that takes it over, and take some of its connections.
    m_Listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_Listener < 0)
        return false;
    const int yes = 1;
    ::setsockopt(m_Listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // The HTTP peer that takes the port over binds with port reuse alone; the connections
    // this one closed still hold the port until their ends are done, and only sockets that
    // share the option may bind beside them.
    ::setsockopt(m_Listener, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    socklen_t length = sizeof address;
    if (::bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_Listener, 16) != 0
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

void ClosingPeer::stop()
{
    m_Stopping = true;
    if (m_Thread.joinable())
        m_Thread.join();
    for (int client : qAsConst(m_Held))
        ::close(client);
    m_Held.clear();
    if (m_Listener >= 0) {
        ::close(m_Listener);
        m_Listener = -1;
    }
}

void ClosingPeer::serve()
{
    while (!m_Stopping) {
        pollfd waiting{m_Listener, POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0)
            continue;
        const int client = ::accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        {
            QElapsedTimer clock;
            clock.start();
            QMutexLocker lock(&m_Mutex);
            m_Times.append(clock.msecsSinceReference());
        }
        ++m_Connections;
        if (m_Silent)
            m_Held.append(client);
        else
            ::close(client);
    }
}

QList<qint64> ClosingPeer::connectionTimes() const
{
    QMutexLocker lock(&m_Mutex);
    return m_Times;
}
