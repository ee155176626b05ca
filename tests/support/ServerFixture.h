#pragma once

#include "common/services/WebService.h"
#include "common/services/CLogger.h"
#include "support/HttpPeer.h"
#include "support/TempWorkDir.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QSignalSpy>

#include <memory>

// Shared steps of the server-client tests: a peer that accepts the patient's login, and a
// service that is initialised against it with the scheduler driven by hand.
namespace ServerFixture {

inline QByteArray loginReply(const QByteArray& token = "tok-1", qint64 userId = 7)
{
    return "{\"status\":\"OK\",\"token\":\"" + token + "\",\"user_id\":" + QByteArray::number(userId) + "}";
}

inline void acceptLogin(HttpPeer& peer, const QByteArray& token = "tok-1", qint64 userId = 7)
{
    peer.replyJson("POST", "/api/login/", loginReply(token, userId));
}

// Initialised without the online check and without long polling; ticks only when the test
// calls runSchedulerTick().
inline bool initManual(WebService& service, const QString& host)
{
    service.setAutoTick(false);
    return service.Init(host, false, QString(), QString(), 0, false);
}

inline bool initAndLogin(WebService& service, HttpPeer& peer, qint64 userId = 7)
{
    acceptLogin(peer, "tok-1", userId);
    return initManual(service, peer.url()) && service.Login(QStringLiteral("patient"), QStringLiteral("secret"));
}

// One scheduler tick, then wait for the job it started (if any) to end.
inline void tickAndWait(WebService& service)
{
    service.runSchedulerTick();
    service.waitForJob();
}

// The events of the code the peer received, each as its extra data.
inline QList<QJsonObject> events(const HttpPeer& peer, const QByteArray& code)
{
    QList<QJsonObject> out;
    for (const HttpPeerRequest& request : peer.requests("/api/event/")) {
        if (request.formValue("event") == code)
            out << QJsonDocument::fromJson(request.formValue("extra_data")).object();
    }
    return out;
}

// The states reported by onConnectionStateChanged, in order.
inline QList<int> states(const QSignalSpy& spy)
{
    QList<int> out;
    for (const QList<QVariant>& args : spy)
        out << args.at(0).toInt();
    return out;
}

// A program log in a temporary folder; text() closes it and returns what was written.
class LogCapture
{
public:
    LogCapture() { m_Logger->Open(m_Dir.filePath(QStringLiteral("logs")), QStringLiteral("test.log"), 15); }
    CLogger* logger() const { return m_Logger.get(); }
    QString text()
    {
        m_Logger.reset();
        QFile file(m_Dir.filePath(QStringLiteral("logs/test.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    TempWorkDir m_Dir;
    std::unique_ptr<CLogger> m_Logger = std::make_unique<CLogger>();
};

} // namespace ServerFixture
