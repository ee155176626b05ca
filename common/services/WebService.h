#pragma once

#include "common/services/CalibrationUploadRequest.h"
#include "common/services/ClassificatorListItem.h"
#include "common/services/ContactInfo.h"
#include "common/services/ContactMessage.h"
#include "common/services/NewsFeedInfo.h"
#include "common/services/NewsMessage.h"
#include "common/services/ReplyBuffer.h"
#include "common/services/WebServiceEventParam.h"
#include "common/services/WebServiceEventRequest.h"
#include "common/services/WebServiceMessagesRequest.h"
#include "common/services/WebServiceTextRequest.h"

#include <QFuture>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVector>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class CLogger;

// The client of the remote server: login, contacts, chats, messages, news and predictions over
// HTTP with JSON, with a 30 ms scheduler that runs queued jobs one at a time on the thread pool.
// Each program's main window (or the console's forms) owns one for its whole life. A facade:
// the transport, the job scheduler, the long polls and the endpoint groups sit behind it.
class WebService : public QObject
{
    Q_OBJECT

public:
    enum RequestType {
        JobNone = 0,
        JobRespondentName = 2,
        JobSendMessage = 3,
        JobMessages = 4,
        JobPredictions = 5,
        JobConnectionCheckAfterFailure = 6,
        JobConnectionCheck = 7,
        JobQuickAction = 8,
        JobNews = 9,
        JobUnreadNews = 10,
        JobUnreadMessages = 11,
        JobClassification = 12,
        JobEvent = 13,
        JobCalibrationUpload = 14,
    };

    // Codes of the server's event log.
    enum EventCode {
        EventLoginOk = 1,
        EventWindowClosing = 2,
        EventCalibrationStarted = 1001,
        EventCalibrationSequenceDone = 1002,
        EventCalibrationResult = 1003,
        EventPacketsLost = 1004,
        EventElectrodesOff = 2001,
        EventElectrodesBack = 2002,
        EventWlanReport = 2003,
        EventImpedanceRanges = 2004,
        EventTextTyped = 3001,
        EventScreenChange = 3002,
        EventCellChosen = 3003,
        EventMessageSent = 3004,
        EventLoginFailed = 10001,
    };

    enum ContactKind { KindNone = -1, KindOpenChat = 1, KindChat = 2, KindContact = 3 };

    enum Result {
        ResultOk = 0,
        ResultCurlError = 1,
        ResultNoReply = 2,
        ResultNoHeader = 3,
        ResultBadContentLength = 4,
        ResultBadJson = 5,
        ResultStatusNotOk = 6,
        ResultNoToken = 7,
        ResultNoUserId = 8,
        ResultNoData = 9,
        ResultNoMessages = 10,
    };

    WebService(QString clientName, CLogger* logger);
    ~WebService() override;

    bool Init(const QString& host, bool longPolling, const QString& classifierUrl, QString classifierParams,
              int eegType, const bool& checkOnline);
    bool Deinit(bool wait);
    // The owner's last call before Deinit when its program closes: runs the queued jobs that
    // carry something to the server (messages, quick actions, events, uploads) for at most
    // budgetMs, each request's time-out cut to what is left, and drops the rest (and every
    // fetch, whose answer nobody would read) with a line in the log. The scheduler stays
    // stopped and no signal is emitted from here on.
    static constexpr int ShutdownBudgetMs = 2000;
    void Shutdown(int budgetMs = ShutdownBudgetMs);
    // Calibration uploads that the last Shutdown could not deliver (dropped or failed).
    int uploadsLeftAtShutdown() const;
    // For an owner that goes while its client still has to send: the client's Shutdown (or
    // the one already running in `running`) ends on the thread pool, then, on the calling
    // thread, `done` sees the client, which is deinitialised and deleted. Nothing waits on the
    // calling thread. A program calls WaitForDetachedShutdowns before its logger goes.
    static void ShutdownDetached(WebService* client, int budgetMs, std::function<void(WebService&)> done = {},
                                 QFuture<void> running = QFuture<void>());
    static void WaitForDetachedShutdowns();
    QString Host() const;
    QString respondentName() const;
    // The logged-in user's id; -1 before the login.
    qint64 userId() const;

    bool CheckConnection();
    bool Verify(const std::string& url);
    // Init's online check again, for an owner that waits for the server to come back: logs
    // nothing and leaves the connection state alone, since it is repeated for as long as the
    // server is away; *failure tells what went wrong. True when the server answered "OK".
    bool CheckOnline(QString* failure);
    // Whether the last request this thread made on the main handle found no working server:
    // no connection, no reply, a reply that is not the server's JSON, or a status of 500 or
    // more. A server that answered and said no (a status below 500 with a refusal) is none.
    static bool LastRequestFoundNoServer();

    // Login and user info.
    bool Login(QString login, QString password);
    bool GetUserInfo();

    // Contacts and chats, with their avatars; block while the pictures are fetched.
    bool GetContacts(QList<ContactInfo>* out);
    bool GetChats(QList<ContactInfo>* out, qint64 chatId);

    // Messages, news, unread counts, predictions and sending.
    bool GetMessages(qint64 chatId, int recent, QList<ContactMessage>* out);
    bool GetNews(qint64 feedId, QList<NewsMessage>* out);
    bool GetNewsFeeds(QList<NewsFeedInfo>* out);
    bool GetUnreadNews(QMap<quint64, quint64>* out);
    bool GetUnreadMessages(QMap<quint64, qint64>* out);
    bool SendMessage(WebServiceTextRequest request);
    bool GetPredictions(QString text, QStringList* predictions, bool* endOfWord, QString* lastWord);

    // Queueing operations: only touch the queues; the scheduler runs the jobs.
    void RequestConnectionCheck();
    void RequestMessages(const WebServiceMessagesRequest& request);
    void RequestNews(const int& feedId);
    void RequestUnreadNews();
    void RequestUnreadMessages(qint64 argument);
    void RequestSendMessage(const WebServiceTextRequest& request);
    void RequestPredictions(const WebServiceTextRequest& request);
    // Packets wait while the line is down; beyond this many the oldest are dropped.
    static constexpr int MaxClassifierPackets = 256;
    void RequestClassification(QByteArray packet);

    // One exchange with the HTTP classifier; the answer comes back as the classifier signals.
    bool SendToClassifier(QByteArray packet, int timeoutSeconds);

    // The classifiers the server offers, appended to *out; true when the server said "OK".
    bool GetClassificatorList(QVector<ClassificatorListItem>* out);
    // How the last request of this client ended (a Result) and how long its transfer took. The
    // result is set on every path through a request; a caller that sets it to a failure first
    // can tell a request that never went out.
    int LastRequestResult() const;
    void SetLastRequestResult(int result);
    qint64 LastRequestDurationMs() const;
    // Lets the classifier requests go out without a login (the console times classifiers with
    // a client of its own); they then carry the user id -1.
    void SetLoggedInWithoutLogin();

    // Server events, quick actions and calibration uploads (jobs 13, 8 and 14).
    void SendEvent(int code, QList<WebServiceEventParam> params);
    bool SendEventNow(qint64 userId, int code, QByteArray extraJson);
    static QString EventParamsToJson(QList<WebServiceEventParam> params);
    void RequestQuickAction(int action);
    bool SendQuickAction(int action);
    void QueueCalibrationUpload(CalibrationUploadRequest request);
    bool UploadCalibration(CalibrationUploadRequest request);

    // Scheduler control, so that the owner (and the tests) can set the timing and drive ticks.
    void setTickInterval(int ms);
    void setAutoTick(bool on);
    // Pause after a failed connection check, and the shorter one while a classifier packet waits.
    void setPauseTimes(int failurePauseMs, int classifierPauseMs);
    void runSchedulerTick();
    bool isJobRunning() const;
    void waitForJob();
    QList<RequestType> queuedJobs() const;
    RequestType currentJob() const;
    int pauseTicks() const;
    // Pause of a long-polling loop after its first failed request, doubled after each further
    // one up to the longest.
    void setLongPollBackoff(int firstMs, int longestMs);
    // Upper bound of one reply in bytes.
    void setReplyLimit(size_t bytes);
    // Carries out one request of the main handle, filling the reply buffer as libcurl's write
    // callback would; returns a CURLcode. Unset, libcurl does it; the fuzz targets feed replies
    // without a network through here.
    using Transfer = std::function<int(ReplyBuffer* reply)>;
    void setTransfer(Transfer transfer);

    // Read directly by the owner.
    std::atomic<bool> m_Initialized{false};
    // Written by the classifier job on a pool thread.
    std::atomic<bool> m_ClassifierAuthorized{true};

signals:
    void longPollingNewMessage(qlonglong userId);
    void longPollingNewNews(qlonglong feedId);
    void onNewMessages(QList<ContactMessage> messages);
    void onUnreadMessages(QMap<quint64, qint64>);
    void onNewsFeedMessages(QList<NewsMessage> messages);
    void onUnreadNewsMessages(QMap<quint64, quint64>);
    void onMessageSent();
    void onPredictsReceived(QStringList predicts, bool endOfWord, QString lastWord);
    void onConnectionStateChanged(int state);
    void onRespondentNameReceived(QString name);
    void classificatonOk();
    void calibrationEnd(int cl0, int cl1);
    void newClassificationData(QMap<int, int> mapdata);
    void classificatorError();
    void classificatorSuccess();
    void messageSentToChat(qlonglong chatId);

private:
    struct Private;
    void ReleaseHandles();
    bool VerifyRequest(const std::string& url, QString* failure);

    CLogger* const m_Logger;
    std::unique_ptr<Private> d;
};
