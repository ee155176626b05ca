/*
 * Tests ServerRetry, which keeps checking a WebService's connection on a timer until the server
 * answers. After start it waits a first pause, then tries again after pauses that double up to the
 * maximum given to setPauses. It emits serverOnline once on a successful check, stops on a refused
 * one, and reports nothing after stop. ClosingPeer counts the connection attempts and their times,
 * and HttpPeer supplies the check's answer. Each service is deinitialised only after the retry
 * using it has stopped or been destroyed.
 */
#include "common/services/ServerRetry.h"
#include "common/services/WebService.h"
#include "support/ClosingPeer.h"
#include "support/HttpPeer.h"
#include "support/ServerFixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace ServerFixture;

namespace {

// Builds the loopback base URL from the peer's port, which is how the service is pointed at it.
QString closingUrl(const ClosingPeer& peer)
{
    return QStringLiteral("http://127.0.0.1:%1").arg(peer.port());
}

} // namespace

class TestServerRetry : public QObject
{
    Q_OBJECT

private slots:
    void triesAreSpacedByDoublingPauses();
    void serverOnlineEndsTheTries();
    void refusedCheckEndsTheTries();
    void tryNowIsHeldToTheFirstPause();
    void stoppedRetryReportsNothing();
};

void TestServerRetry::triesAreSpacedByDoublingPauses()
{
    ClosingPeer closing;
    QVERIFY(closing.start());
    // The same captured logger goes to both the service and the retry, so the lines checked below
    // may come from either.
    LogCapture log;
    {
        WebService service(QStringLiteral("chat"), log.logger());
        QVERIFY(initManual(service, closingUrl(closing)));
        ServerRetry retry(service, log.logger());
        // With a first pause of 100 ms and a maximum of 400 ms, the tries come at about 100 ms,
        // then 200 ms later, then 400 ms apart, because each pause doubles until it reaches the
        // maximum.
        retry.setPauses(100, 400);
        QSignalSpy online(&retry, &ServerRetry::serverOnline);
        QElapsedTimer clock;
        clock.start();
        retry.start();
        QVERIFY(retry.isActive());
        // Five connections give the four gaps checked below.
        QTRY_VERIFY_WITH_TIMEOUT(closing.connections() >= 5, 20000);
        retry.stop();
        const qint64 elapsed = clock.elapsed();
        const QList<qint64> times = closing.connectionTimes();
        // The first try comes after the first pause; then each gap is at least its pause,
        // 200, 400, 400, 400 ms, less the 5 % that a coarse timer may fire early.
        const QList<qint64> pauses{200, 400, 400, 400};
        for (int i = 0; i < pauses.size(); ++i) {
            const qint64 gap = times.at(i + 1) - times.at(i);
            // For the 200 ms gap the bound is 200 * 95 / 100 - 2 = 188 ms, and for each 400 ms gap
            // it is 378 ms.
            QVERIFY2(gap >= pauses.at(i) * 95 / 100 - 2, qPrintable(QStringLiteral("gap %1: %2 ms").arg(i).arg(gap)));
        }
        QVERIFY(online.isEmpty());
        service.Deinit(true);
        const QString text = log.text();
        // One line per longest pause at most, and none of the requests' own.
        const int lines = text.count(QStringLiteral("WebService: нет связи с сервером ("));
        // With the five tries over in about 1500 ms, the bound is 1500 / 400 + 1 = 4 lines.
        QVERIFY2(lines >= 1 && lines <= elapsed / 400 + 1, qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("Верификация")), qPrintable(text));
    }
}

void TestServerRetry::serverOnlineEndsTheTries()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    peer.replyJson("GET", "/api/check_online", "{\"status\":\"OK\"}");
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initManual(service, peer.url()));
    ServerRetry retry(service, nullptr);
    retry.setPauses(50, 200);
    QSignalSpy online(&retry, &ServerRetry::serverOnline);
    retry.start();
    // The first successful check emits serverOnline and ends the retry.
    QTRY_COMPARE(online.size(), 1);
    QVERIFY(!retry.isActive());
    // The 300 ms wait is longer than the 200 ms maximum pause, so any further check would have
    // been seen.
    QTest::qWait(300);
    QCOMPARE(online.size(), 1);
    QCOMPARE(peer.count("/api/check_online"), 1);
    service.Deinit(true);
}

void TestServerRetry::refusedCheckEndsTheTries()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    HttpPeerReply missing;
    // A 404 with an HTML body: the server is up but refuses the check.
    missing.status = 404;
    missing.body = "<html>no</html>";
    missing.contentType = "text/html";
    peer.reply("GET", "/api/check_online", missing);
    LogCapture log;
    {
        WebService service(QStringLiteral("chat"), log.logger());
        QVERIFY(initManual(service, peer.url()));
        ServerRetry retry(service, log.logger());
        retry.setPauses(50, 200);
        QSignalSpy online(&retry, &ServerRetry::serverOnline);
        retry.start();
        QTRY_VERIFY(!retry.isActive());
        QTest::qWait(300);
        // One check only; a refused check is not tried again, even after the pauses.
        QCOMPARE(peer.count("/api/check_online"), 1);
        QVERIFY(online.isEmpty());
        service.Deinit(true);
    }
    // The log is read after the scope closes, once the retry and the service are gone, so it holds
    // all their lines.
    QVERIFY(log.text().contains(QStringLiteral("WebService: сервер отказал в проверке связи (HTTP 404")));
}

void TestServerRetry::tryNowIsHeldToTheFirstPause()
{
    ClosingPeer closing;
    QVERIFY(closing.start());
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initManual(service, closingUrl(closing)));
    ServerRetry retry(service, nullptr);
    // A first pause of 500 ms and a maximum of a minute leave few tries to the timer alone; the
    // rest come from tryNow.
    retry.setPauses(500, 60000);
    // Not started: nothing to bring forward.
    retry.tryNow();
    QTest::qWait(100);
    QCOMPARE(closing.connections(), 0);

    retry.start();
    QElapsedTimer clock;
    clock.start();
    // Checks that keep finding the port open bring a try forward at most once per first pause.
    while (clock.elapsed() < 1600) {
        retry.tryNow();
        QTest::qWait(10);
    }
    const int tries = closing.connections();
    // Over about 1600 ms the upper bound is 1600 / 500 + 1 = 4 tries, however often tryNow is
    // called.
    QVERIFY2(tries >= 2 && tries <= int(clock.elapsed() / 500) + 1, qPrintable(QString::number(tries)));
    retry.stop();
    service.Deinit(true);
}

void TestServerRetry::stoppedRetryReportsNothing()
{
    HttpPeer peer;
    QVERIFY(peer.start());
    HttpPeerReply slow;
    slow.body = "{\"status\":\"OK\"}";
    slow.delayMs = 300;
    // The 300 ms delay keeps the first check in flight across stop.
    peer.reply("GET", "/api/check_online", slow);
    WebService service(QStringLiteral("chat"), nullptr);
    QVERIFY(initManual(service, peer.url()));
    {
        ServerRetry retry(service, nullptr);
        // Short pauses start the first check almost at once.
        retry.setPauses(10, 100);
        QSignalSpy online(&retry, &ServerRetry::serverOnline);
        retry.start();
        QTRY_COMPARE(peer.count("/api/check_online"), 1);
        // The check is under way when the tries end.
        retry.stop();
        // Twice the delay lets the stopped check's answer arrive, and it must emit nothing.
        QTest::qWait(600);
        QVERIFY(online.isEmpty());
        // A retry can start again after stop, and its new check's answer does emit serverOnline.
        retry.start();
        QTRY_COMPARE(online.size(), 1);
    }
    // The retry's destructor waited for any check in flight before the service goes.
    service.Deinit(true);
}

QTEST_GUILESS_MAIN(TestServerRetry)
#include "tst_serverretry.moc"
