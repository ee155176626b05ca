#pragma once

#include <QList>
#include <QMutex>
#include <QString>

#include <atomic>
#include <thread>

// A server that is there and is not: on 127.0.0.1 it accepts every connection and closes it
// at once, as a machine whose service is down behind a proxy or still starting. Counts the
// connections. The port is bound with address and port reuse, so that a real peer can take it
// over once this one has stopped.
class ClosingPeer
{
public:
    ClosingPeer() = default;
    ~ClosingPeer();
    ClosingPeer(const ClosingPeer&) = delete;
    ClosingPeer& operator=(const ClosingPeer&) = delete;

    // Port 0 picks a free port.
    bool start(unsigned short port = 0);
    void stop();
    unsigned short port() const { return m_Port; }
    // The HTTP address a program is given for this server.
    QString url() const;
    int connections() const { return m_Connections; }
    // When each connection came, in ms on the steady clock.
    QList<qint64> connectionTimes() const;
    // A server that hangs instead: each connection is accepted and held open, never read nor
    // answered, until stop(). Set before start().
    void setSilent(bool silent) { m_Silent = silent; }

private:
    void serve();

    int m_Listener = -1;
    unsigned short m_Port = 0;
    std::thread m_Thread;
    std::atomic<bool> m_Stopping{false};
    std::atomic<int> m_Connections{0};
    bool m_Silent = false;
    QList<int> m_Held;
    mutable QMutex m_Mutex;
    QList<qint64> m_Times;
};
