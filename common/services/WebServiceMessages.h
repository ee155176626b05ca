#pragma once

#include "common/services/ContactMessage.h"
#include "common/services/NewsFeedInfo.h"
#include "common/services/NewsMessage.h"
#include "common/services/WebServiceTextRequest.h"

#include <QList>
#include <QMap>
#include <QStringList>

#include <optional>

class CLogger;
class WebServiceTransport;
struct WebServiceSession;

// The server client's chat messages and sending, news feeds and news, unread counts and word
// predictions, on the main handle. Owned by WebService.
class WebServiceMessages
{
public:
    explicit WebServiceMessages(WebServiceSession& session);

    bool GetMessages(qint64 chatId, int recent, QList<ContactMessage>* out);
    bool GetNews(qint64 feedId, QList<NewsMessage>* out);
    bool GetNewsFeeds(QList<NewsFeedInfo>* out);
    bool GetUnreadNews(QMap<quint64, quint64>* out);
    // *stale (the last job's counts) is cleared once the request may go out.
    bool GetUnreadMessages(QMap<quint64, qint64>* out, QMap<quint64, qint64>* stale);
    // *sentToChat gets the chat the server put the message in, when it says.
    bool SendMessage(const WebServiceTextRequest& request, std::optional<qint64>* sentToChat);
    bool GetPredictions(QString text, QStringList* predictions, bool* endOfWord, QString* lastWord);

private:
    WebServiceSession& m_Session;
    WebServiceTransport& m_Transport;
    CLogger* const m_Logger;
};
