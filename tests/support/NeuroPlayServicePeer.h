#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>

#include <atomic>
#include <thread>

// The NeuroPlay service on 127.0.0.1: takes each request at its last header line (the device
// sends no blank line after it), records it, and answers with the reply set for its path,
// whole or in pieces; a path without a reply is not answered, and its connection is closed.
// After answering it keeps the connection until the device closes it, unless told to close.
class NeuroPlayServicePeer
{
public:
    struct Reply
    {
        QList<QByteArray> pieces; // sent one after another; none: closed unanswered
        int pauseMs = 0;          // between two pieces
        bool closeAfter = false;  // closes once the last piece is sent
    };

    NeuroPlayServicePeer() = default;
    ~NeuroPlayServicePeer();
    NeuroPlayServicePeer(const NeuroPlayServicePeer&) = delete;
    NeuroPlayServicePeer& operator=(const NeuroPlayServicePeer&) = delete;

    // Answers the three start requests with an empty JSON object each.
    bool start();
    void stop();
    quint16 port() const { return m_Port; }

    void setReply(const QByteArray& path, const Reply& reply);
    void setReply(const QByteArray& path, const QByteArray& whole);
    QList<QByteArray> requests() const;
    int requestCount(const QByteArray& path) const;

    // An HTTP reply whose head announces `announced` bytes (the body's size when negative is
    // not wanted: pass body.size()).
    static QByteArray HttpReply(const QByteArray& body, qint64 announced);
    static QByteArray HttpReply(const QByteArray& body) { return HttpReply(body, body.size()); }
    // A "/getdata" body with `blocks` blocks of `samples` samples; channel c of sample i in
    // block b carries Value(b, c, i); block b's "t" is firstTime + b.
    static QByteArray DataBody(int blocks, int samples, double firstTime = 1000);
    static double Value(int block, int channel, int sample);

private:
    void serve();
    void answer(int client);

    int m_Listener = -1;
    quint16 m_Port = 0;
    std::thread m_Thread;
    std::atomic<bool> m_Stopping{false};
    mutable QMutex m_Mutex;
    QMap<QByteArray, Reply> m_Replies;
    QList<QByteArray> m_Requests;
};
