#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>

#include <atomic>
#include <thread>

// A plain TCP server on 127.0.0.1 that answers every request with the exact bytes it was
// given and closes, for replies no well-behaved HTTP server would send. Records each request.
class RawHttpPeer
{
public:
    RawHttpPeer() = default;
    ~RawHttpPeer();
    RawHttpPeer(const RawHttpPeer&) = delete;
    RawHttpPeer& operator=(const RawHttpPeer&) = delete;

    bool start();
    void stop();
    // The bytes sent for every request, or for requests of one path.
    void setReply(const QByteArray& bytes);
    void setReply(const QByteArray& path, const QByteArray& bytes);
    quint16 port() const { return m_Port; }
    QString url() const;
    QList<QByteArray> requests() const;

private:
    void serve();
    void answer(int client);

    int m_Listener = -1;
    quint16 m_Port = 0;
    std::thread m_Thread;
    std::atomic<bool> m_Stopping{false};
    mutable QMutex m_Mutex;
    QByteArray m_Reply;
    QMap<QByteArray, QByteArray> m_PathReplies;
    QList<QByteArray> m_Requests;
};
