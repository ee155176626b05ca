#pragma once

#include "common/services/WebService.h"
#include "common/services/WebServiceAccount.h"
#include "common/services/WebServiceClassifier.h"
#include "common/services/WebServiceEvents.h"
#include "common/services/WebServiceLongPoll.h"
#include "common/services/WebServiceMessages.h"
#include "common/services/WebServiceScheduler.h"
#include "common/services/WebServiceSession.h"

// WebService's parts and the results its jobs hand to the GUI thread. The scheduler comes last,
// so that it goes first and the job in flight ends before the parts it uses.
struct WebService::Private : public WebServiceJobRunner
{
    Private(WebService* q, QString clientName, CLogger* logger);

    bool RunJob(const WebServiceJob& job) override;
    void JobEnded(const WebServiceJob& job) override;
    void ConnectionLost() override;
    void ClassifierWaits() override;

    WebService* const q;
    CLogger* const m_Logger;
    const QString clientName;
    WebServiceSession session;
    WebServiceLongPoll longPoll;
    WebServiceAccount account;
    WebServiceMessages messages;
    WebServiceEvents events;
    WebServiceClassifier classifier;
    // curl_global_init was called by Init and is not yet matched by a cleanup.
    bool curlGlobalHeld = false;
    bool longPolling = true;
    int uploadsLeftAtShutdown = 0;
    // Results of the jobs, read when the scheduler reports the job's end.
    QList<ContactMessage> newMessages;
    QStringList predictions;
    bool endOfWord = false;
    QString lastWord;
    QList<NewsMessage> news;
    QMap<quint64, quint64> unreadNews;
    QMap<quint64, qint64> unreadMessages;
    WebServiceScheduler scheduler;
};
