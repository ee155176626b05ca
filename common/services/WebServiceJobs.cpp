// WebService: its parts put together, the bodies and results of its jobs, the queueing
// operations and the requests it hands to its endpoint groups.

#include "common/services/WebService.h"

#include "common/services/WebServicePrivate.h"

#include <QDebug>

// The session is built from q's m_Initialized and shared by reference with every endpoint group.
// account gets a callback that hands each authorization it obtains to
// longPoll.PublishAuthorization.
WebService::Private::Private(WebService* q, QString clientName, CLogger* logger)
    : q(q)
    , m_Logger(logger)
    , clientName(std::move(clientName))
    , session(q, logger, q->m_Initialized)
    , longPoll(session)
    , account(session, [this](const QByteArray& authorization) { longPoll.PublishAuthorization(authorization); })
    , messages(session)
    , events(session)
    , classifier(session)
    , scheduler(this, logger)
{
    // Transport failures reach the scheduler here; for example, UploadCalibration calls
    // NoteFailure(true) after a lost connection.
    session.transport.SetFailureSink([this](bool failed) { scheduler.NoteRequestFailure(failed); });
}

// Runs one job by its kind. Send jobs return what their request returned. Fetches leave their
// results in Private's fields, where JobEnded emits them.
bool WebService::Private::RunJob(const WebServiceJob& job)
{
    switch (job.kind) {
    case JobQuickAction:
        return q->SendQuickAction(job.action);
    case JobEvent:
        return q->SendEventNow(job.event.m_UserId, job.event.m_Code, job.event.m_ExtraData);
    case JobCalibrationUpload:
        return q->UploadCalibration(job.upload);
    case JobSendMessage:
        return q->SendMessage(job.text);
    case JobMessages:
        // For contact chats the fetch is skipped. JobEnded still emits onNewMessages, with
        // newMessages as the last emit left it, which is cleared.
        if (job.messages.m_ChatKind == KindContact) {
            qDebug("Ignore get messsages (old API) for contacts");
            break;
        }
        messages.GetMessages(job.messages.m_ChatId, job.messages.m_Recent, &newMessages);
        break;
    case JobPredictions:
        // These are cleared before the fetch, so a failed request emits empty predictions instead
        // of the previous ones.
        predictions.clear();
        endOfWord = false;
        lastWord.clear();
        messages.GetPredictions(job.text.m_TargetText, &predictions, &endOfWord, &lastWord);
        break;
    case JobConnectionCheckAfterFailure:
        // After a failure, a failed check emits state 0 here. JobEnded then emits state 2 for both
        // kinds of check.
        if (!q->CheckConnection())
            emit q->onConnectionStateChanged(0);
        break;
    case JobConnectionCheck:
        q->CheckConnection();
        break;
    case JobNews:
        messages.GetNews(qint64(job.feedId), &news);
        break;
    case JobUnreadNews:
        messages.GetUnreadNews(&unreadNews);
        break;
    case JobUnreadMessages:
        messages.GetUnreadMessages(&unreadMessages, &unreadMessages);
        break;
    case JobClassification:
        // A timeout of 0 keeps the handle's own timeout. SendToClassifier turns the answer into
        // signals itself.
        q->SendToClassifier(job.packet, 0);
        break;
    default:
        // The remaining codes (no job, the respondent's name) carry no request of their own.
        break;
    }
    // Fetches carry nothing to the server.
    return true;
}

// Emits each fetch's result once its job is over. The news, unread-news and message buffers are
// cleared after their emit, so the next job of that kind starts empty.
void WebService::Private::JobEnded(const WebServiceJob& job)
{
    switch (job.kind) {
    case JobRespondentName:
        // The respondent name needs no request in RunJob; the name the account already holds is
        // emitted.
        emit q->onRespondentNameReceived(account.RespondentName());
        break;
    case JobSendMessage:
        emit q->onMessageSent();
        break;
    case JobMessages:
        emit q->onNewMessages(newMessages);
        newMessages.clear();
        break;
    case JobPredictions:
        emit q->onPredictsReceived(predictions, endOfWord, lastWord);
        break;
    case JobConnectionCheckAfterFailure:
    case JobConnectionCheck:
        emit q->onConnectionStateChanged(2);
        break;
    case JobNews:
        emit q->onNewsFeedMessages(news);
        news.clear();
        break;
    case JobUnreadNews:
        emit q->onUnreadNewsMessages(unreadNews);
        unreadNews.clear();
        break;
    case JobUnreadMessages:
        emit q->onUnreadMessages(unreadMessages);
        break;
    default:
        break;
    }
}

void WebService::Private::ConnectionLost()
{
    emit q->onConnectionStateChanged(1);
}

void WebService::Private::ClassifierWaits()
{
    emit q->classificatorError();
}

// ---- queueing operations -----------------------------------------------------------------

namespace {

// Only the kind is set; every other field keeps WebServiceJob's defaults.
WebServiceJob Job(WebService::RequestType kind)
{
    WebServiceJob job;
    job.kind = kind;
    return job;
}

// A job of the kind carrying its argument in the given field.
template <typename T>
WebServiceJob Job(WebService::RequestType kind, T WebServiceJob::*field, const T& argument)
{
    // For example, Job(JobNews, &WebServiceJob::feedId, 5) gives a news job whose feedId is 5.
    WebServiceJob job = Job(kind);
    job.*field = argument;
    return job;
}

} // namespace

void WebService::RequestConnectionCheck()
{
    d->scheduler.EnqueueConnectionCheck();
}

void WebService::RequestMessages(const WebServiceMessagesRequest& request)
{
    // Messages, news and unread news go through EnqueueMerged; the other requests use Enqueue.
    d->scheduler.EnqueueMerged(Job(JobMessages, &WebServiceJob::messages, request));
}

void WebService::RequestNews(const int& feedId)
{
    d->scheduler.EnqueueMerged(Job(JobNews, &WebServiceJob::feedId, feedId));
}

void WebService::RequestUnreadNews()
{
    d->scheduler.EnqueueMerged(Job(JobUnreadNews));
}

void WebService::RequestUnreadMessages(qint64 argument)
{
    d->scheduler.Enqueue(Job(JobUnreadMessages, &WebServiceJob::unreadArgument, argument));
}

void WebService::RequestSendMessage(const WebServiceTextRequest& request)
{
    d->scheduler.Enqueue(Job(JobSendMessage, &WebServiceJob::text, request));
}

void WebService::RequestPredictions(const WebServiceTextRequest& request)
{
    d->scheduler.Enqueue(Job(JobPredictions, &WebServiceJob::text, request));
}

void WebService::RequestClassification(QByteArray packet)
{
    // The classifier queue is capped at MaxClassifierPackets.
    d->scheduler.EnqueueClassification(packet, MaxClassifierPackets);
}

void WebService::RequestQuickAction(int action)
{
    d->scheduler.Enqueue(Job(JobQuickAction, &WebServiceJob::action, action));
}

void WebService::QueueCalibrationUpload(CalibrationUploadRequest request)
{
    d->scheduler.Enqueue(Job(JobCalibrationUpload, &WebServiceJob::upload, request));
}

void WebService::SendEvent(int code, QList<WebServiceEventParam> params)
{
    // Only login-failure events get their parameters scanned for a password.
    if (code == EventLoginFailed) {
        // The event log is no place for a password, not even encoded.
        for (WebServiceEventParam& param : params) {
            if (param.name == QLatin1String("password"))
                param = WebServiceEventParam(param.name, QStringLiteral("***"));
        }
    }
    // Every event gets a "source" parameter. Because ParamsToJson lets the later of two equal
    // names win, it replaces any "source" the caller passed.
    params.append(WebServiceEventParam(QStringLiteral("source"), d->clientName));

    WebServiceJob job = Job(JobEvent);
    // The user is taken now, so the event goes out under whoever was logged in when it was queued.
    job.event.m_UserId = d->session.userId;
    job.event.m_Code = code;
    // The JSON is built at queue time; RunJob only posts the stored bytes.
    job.event.m_ExtraData = EventParamsToJson(params).toUtf8();
    d->scheduler.Enqueue(job);
}

// ---- requests ----------------------------------------------------------------------------

bool WebService::Login(QString login, QString password)
{
    return d->account.Login(std::move(login), std::move(password));
}

bool WebService::GetUserInfo()
{
    return d->account.GetUserInfo();
}

bool WebService::GetContacts(QList<ContactInfo>* out)
{
    return d->account.GetContacts(out);
}

bool WebService::GetChats(QList<ContactInfo>* out, qint64 chatId)
{
    return d->account.GetChats(out, chatId);
}

bool WebService::GetMessages(qint64 chatId, int recent, QList<ContactMessage>* out)
{
    return d->messages.GetMessages(chatId, recent, out);
}

bool WebService::GetNews(qint64 feedId, QList<NewsMessage>* out)
{
    return d->messages.GetNews(feedId, out);
}

bool WebService::GetNewsFeeds(QList<NewsFeedInfo>* out)
{
    return d->messages.GetNewsFeeds(out);
}

bool WebService::GetUnreadNews(QMap<quint64, quint64>* out)
{
    return d->messages.GetUnreadNews(out);
}

bool WebService::GetUnreadMessages(QMap<quint64, qint64>* out)
{
    // Private's unreadMessages is passed as the second buffer.
    return d->messages.GetUnreadMessages(out, &d->unreadMessages);
}

bool WebService::SendMessage(WebServiceTextRequest request)
{
    std::optional<qint64> chatId;
    // chatId is filled when SendMessage learned the chat, and messageSentToChat is then emitted
    // whatever sent says.
    const bool sent = d->messages.SendMessage(request, &chatId);
    if (chatId)
        emit messageSentToChat(*chatId);
    return sent;
}

bool WebService::GetPredictions(QString text, QStringList* predictions, bool* endOfWord, QString* lastWord)
{
    return d->messages.GetPredictions(std::move(text), predictions, endOfWord, lastWord);
}

bool WebService::SendEventNow(qint64 userId, int code, QByteArray extraJson)
{
    return d->events.SendEventNow(userId, code, std::move(extraJson));
}

QString WebService::EventParamsToJson(QList<WebServiceEventParam> params)
{
    return WebServiceEvents::ParamsToJson(std::move(params));
}

bool WebService::SendQuickAction(int action)
{
    return d->events.SendQuickAction(action);
}

bool WebService::UploadCalibration(CalibrationUploadRequest request)
{
    return d->classifier.UploadCalibration(request);
}

bool WebService::GetClassificatorList(QVector<ClassificatorListItem>* out)
{
    return d->classifier.GetClassificatorList(out);
}

// Runs the request, then turns the answer into signals. NotSent (no login, short packet) emits
// nothing.
bool WebService::SendToClassifier(QByteArray packet, int timeoutSeconds)
{
    WebServiceClassifier::Answer answer;
    const bool ok = d->classifier.Send(packet, timeoutSeconds, &answer);
    // Signals go out without the locks: a directly connected receiver may call back in.
    switch (answer.outcome) {
    case WebServiceClassifier::Outcome::NotSent:
        break;
    case WebServiceClassifier::Outcome::Error:
        // An unauthorized reply clears m_ClassifierAuthorized before classificatorError goes out.
        if (answer.unauthorized)
            m_ClassifierAuthorized = false;
        emit classificatorError();
        break;
    case WebServiceClassifier::Outcome::Accepted:
        emit classificatonOk();
        emit classificatorSuccess();
        break;
    case WebServiceClassifier::Outcome::Calibration:
        emit calibrationEnd(answer.cl0, answer.cl1);
        emit classificatorSuccess();
        break;
    case WebServiceClassifier::Outcome::Cell: {
        // A chosen cell makes every packet still waiting pointless.
        d->scheduler.ForgetClassification();
        // The map holds the one chosen cell as both key and value; cell 7 gives {7: 7}.
        QMap<int, int> map;
        map.insert(answer.cell, answer.cell);
        emit newClassificationData(map);
        emit classificatorSuccess();
        break;
    }
    case WebServiceClassifier::Outcome::Done:
        emit classificatorSuccess();
        break;
    }
    return ok;
}
