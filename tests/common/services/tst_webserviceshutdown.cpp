#include "common/services/WebService.h"
#include "support/HttpPeer.h"
#include "support/ServerFixture.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QtTest>

using namespace ServerFixture;

namespace {

const QByteArray EventPath = "/api/event/";

QList<QByteArray> eventCodes(const HttpPeer& peer)
{
    QList<QByteArray> codes;
    for (const HttpPeerRequest& request : peer.requests(EventPath))
        codes << request.formValue("event");
    return codes;
}

QList<WebServiceEventParam> windowParam(int window)
{
    return {WebServiceEventParam(QStringLiteral("window"), window)};
}

// A server that takes connections (the system accepts them for it) and never answers.
QString silentServer(QTcpServer& server)
{
    if (!server.listen(QHostAddress::LocalHost))
        return QString();
    return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
}

} // namespace

// What the server client does when its program closes: what it was asked to send goes out
// within the budget, and a server that never answers cannot hold the closing beyond it.
class TestWebServiceShutdown : public QObject
{
    Q_OBJECT

private slots:
    void queuedSendsGoOutAndFetchesAreSkipped();
    void silentServerCostsNoMoreThanTheBudget();
    void requestInFlightIsCutAtTheDeadline();
    void nothingIsSentWithoutInit();
};

void TestWebServiceShutdown::queuedSendsGoOutAndFetchesAreSkipped()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    peer.replyJson("POST", EventPath, "{\"status\":\"OK\"}");
    peer.replyJson("POST", "/api/actionsms/", "{\"status\":\"OK\"}");
    LogCapture log;
    WebService service(QStringLiteral("chat"), log.logger());
    QVERIFY(initAndLogin(service, peer, 7));
    QSignalSpy states(&service, &WebService::onConnectionStateChanged);
    service.RequestConnectionCheck();
    service.SendEvent(WebService::EventScreenChange, windowParam(3));
    service.RequestUnreadNews();
    service.RequestQuickAction(2);
    service.SendEvent(WebService::EventWindowClosing, windowParam(5));

    QElapsedTimer clock;
    clock.start();
    service.Shutdown();
    QVERIFY2(clock.elapsed() < WebService::ShutdownBudgetMs, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(eventCodes(peer), (QList<QByteArray>{"3002", "2"}));
    QVERIFY(peer.requests(EventPath).last().formValue("extra_data").contains("\"window\": 5"));
    QCOMPARE(peer.count("/api/actionsms/"), 1);
    QCOMPARE(peer.count("/api/news/unread"), 0);
    QVERIFY(service.queuedJobs().isEmpty());
    // The scheduler does not start again, and no result reaches a closing owner.
    service.SendEvent(WebService::EventLoginOk, {});
    QTest::qWait(100);
    QCOMPARE(peer.count(EventPath), 2);
    QVERIFY(states.isEmpty());
    service.Deinit(true);
    const QString text = log.text();
    QVERIFY2(text.contains(QStringLiteral("WebService.Завершение: выполнено заданий: 3, пропущено запросов данных: 2")),
             qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("отброшено заданий")));
}

void TestWebServiceShutdown::silentServerCostsNoMoreThanTheBudget()
{
    QTcpServer server;
    const QString url = silentServer(server);
    QVERIFY(!url.isEmpty());
    LogCapture log;
    WebService service(QStringLiteral("chat"), log.logger());
    QVERIFY(initManual(service, url));
    service.SendEvent(WebService::EventWindowClosing, windowParam(5));
    service.SendEvent(WebService::EventLoginOk, {});
    service.SendEvent(WebService::EventLoginOk, {});

    QElapsedTimer clock;
    clock.start();
    service.Shutdown();
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed >= WebService::ShutdownBudgetMs - 50 && elapsed < WebService::ShutdownBudgetMs + 500,
             qPrintable(QString::number(elapsed)));
    service.Deinit(true);
    const QString text = log.text();
    // The first event waits out the budget. On a loaded machine curl may give up a few
    // milliseconds before the deadline, and the second event then gets that remainder and fails
    // too: one or two are dropped, and the log says which.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("WebService\\.Завершение: не успели за 2000 мс, "
                                                             "отброшено заданий: [12]\n"))),
             qPrintable(text));
}

void TestWebServiceShutdown::requestInFlightIsCutAtTheDeadline()
{
    QTcpServer server;
    const QString url = silentServer(server);
    QVERIFY(!url.isEmpty());
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initManual(service, url));
    service.SendEvent(WebService::EventWindowClosing, {});
    service.runSchedulerTick();
    QVERIFY(service.isJobRunning());

    QElapsedTimer clock;
    clock.start();
    service.Shutdown(500);
    // A request already under way is checked about once a second.
    QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!service.isJobRunning());
    service.Deinit(true);
}

void TestWebServiceShutdown::nothingIsSentWithoutInit()
{
    LogCapture log;
    WebService service(QStringLiteral("chat"), log.logger());
    service.setAutoTick(false);
    service.SendEvent(WebService::EventWindowClosing, {});
    service.Shutdown();
    QVERIFY(service.queuedJobs().isEmpty());
    QVERIFY(log.text().contains(QStringLiteral("отброшено заданий: 1\n")));
}

QTEST_GUILESS_MAIN(TestWebServiceShutdown)
#include "tst_webserviceshutdown.moc"
