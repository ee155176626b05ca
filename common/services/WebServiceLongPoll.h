#pragma once

#include "common/services/WebServiceTransport.h"

#include <QFuture>
#include <QMutex>
#include <QObject>
#include <QWaitCondition>

#include <rapidjson/document.h>

#include <atomic>

class CLogger;
struct WebServiceSession;

// The two long-polling loops of the server client, one on the user's own channel and one on
// the open chats', each on a pool thread with its own handle. They only announce: the owner
// fetches what is new. Owned by WebService.
class WebServiceLongPoll : public QObject
{
    Q_OBJECT

public:
    explicit WebServiceLongPoll(WebServiceSession& session);
    ~WebServiceLongPoll() override;

    // Makes the loops' handles; each failure is logged.
    bool Open();
    void Start();
    // Ends the loops (a poll in flight is aborted) and waits for them.
    void Stop();
    // Frees the handles; the loops have stopped.
    void Close();

    // Pause of a loop after its first failed request, doubled after each further one up to
    // the longest.
    void SetBackoff(int firstMs, int longestMs);
    // The "Authorization" header line of the last login; each loop takes it over between its
    // requests, and a loop waiting for the login wakes.
    void PublishAuthorization(const QByteArray& header);

    // What a long-poll reply (a parsed JSON object) announces: a message from the user or chat
    // *from, or on the own channel news of the feed *from.
    enum Notice { NoNotice = 0, NoticeMessage = 1, NoticeNews = 2 };
    static Notice ReadNotice(const rapidjson::Value& reply, bool ownChannel, qint64* from);

signals:
    void newMessage(qlonglong from);
    void newNews(qlonglong feedId);
    // A loop got an answer again after failures.
    void serverBack();

private:
    void Loop(bool ownChannel);
    void Sleep(int ms, bool untilLogin);

    WebServiceSession& m_Session;
    CLogger* const m_Logger;
    WebServiceTransport m_Own;
    WebServiceTransport m_Open;
    QFuture<void> m_OwnFuture;
    QFuture<void> m_OpenFuture;
    // Asks the loops to end; a request in flight is aborted.
    std::atomic<bool> m_Stop{false};
    // Guards the authorization and the back-off, and wakes the loops from their pauses.
    QMutex m_Mutex;
    QWaitCondition m_Wake;
    QByteArray m_Authorization;
    int m_FirstBackoffMs = 1000;
    int m_LongestBackoffMs = 30000;
};
