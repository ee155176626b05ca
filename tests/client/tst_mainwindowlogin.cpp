#include "client/MainWindow.h"
#include "common/services/ServerRetry.h"
#include "resources/client/ClientResources.h"
#include "support/ClosingPeer.h"
#include "support/HttpPeer.h"
#include "support/TempWorkDir.h"
#include "support/client/MainWindowFixture.h"

#include <QElapsedTimer>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace MainWindowFixture;

namespace {

QString localUrl(quint16 port)
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

bool inState(MainWindowProceedAbstract* screen, int state)
{
    return screen && (screen->requestedState == state || screen->currentState == state);
}

} // namespace

// The chat client's log-in when the server is away at start-up or during a session: the real
// main window, the EEG emulated, the server a loopback peer that comes and goes.
class TestMainWindowLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void serverBackAfterStartupOutageLogsIn_data();
    void serverBackAfterStartupOutageLogsIn();
    void refusedLoginAfterOutageIsNotRetried();
    void serverLostInSessionComesBackAndMessageGoesOnce();
};

void TestMainWindowLogin::initTestCase()
{
    QVERIFY(ClientResources::load());
}

void TestMainWindowLogin::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void TestMainWindowLogin::serverBackAfterStartupOutageLogsIn_data()
{
    // How the server is away: it takes connections and closes them, or it answers the log-in
    // with a server error a number of times.
    QTest::addColumn<bool>("closesConnections");
    QTest::addColumn<int>("failedLogins");
    QTest::newRow("connections closed") << true << 0;
    QTest::newRow("server error at the log-in") << false << 2;
}

void TestMainWindowLogin::serverBackAfterStartupOutageLogsIn()
{
    QFETCH(bool, closesConnections);
    QFETCH(int, failedLogins);

    TempWorkDir dir;
    // Outlive the server, whose handler counts in them. The log-ins fail until the test has
    // seen the outage: a retry's log-in in flight is not a wait for the server.
    std::atomic<int> logins{0};
    std::atomic<int> accepted{0};
    std::atomic<bool> serverBack{closesConnections};
    ClosingPeer closing;
    QVERIFY(closing.start());
    const quint16 port = closing.port();
    HttpPeer server;
    ProgramConfig config = baseConfig();
    config.m_WebServerAddress = localUrl(port);
    config.m_Login = QStringLiteral("patient");
    config.m_Password = QStringLiteral("secret");
    config.m_EegEmulator = 1;
    QVERIFY(writeConfig(config));

    if (!closesConnections) {
        closing.stop();
        serveSession(server);
        server.route("POST", "/api/login/", [&logins, &accepted, &serverBack, failedLogins](const HttpPeerRequest&) {
            HttpPeerReply reply;
            if (++logins <= failedLogins || !serverBack) {
                reply.status = 503;
                reply.body = "<html>busy</html>";
                reply.contentType = "text/html";
            } else {
                ++accepted;
                reply.body = "{\"status\":\"OK\",\"token\":\"tok-1\",\"user_id\":7}";
            }
            return reply;
        });
        QVERIFY(server.start(port));
    }

    LogTail log;
    Window w = makeWindow({"-debugtab"});
    MainWindow& window = *w.window;
    QTRY_VERIFY(window.currentScreen());
    MainWindowProceedAbstract* screen = window.currentScreen();
    QCOMPARE(screen->windowId, int(WINDOW_START));
    QTRY_VERIFY(inState(screen, STATE_SHOW_ERROR));
    QCOMPARE(screen->errorText, QStringLiteral("Отсутствует связь с сервером"));
    // Between two tries: a try's own log-in takes milliseconds, its pauses seconds.
    QTRY_VERIFY(window.waitsForServer());
    QVERIFY(!window.m_Online);
    QVERIFY(window.m_ConnectionState < 2);
    // Not ready: a click on the start cell is refused.
    QVERIFY(!screen->acceptPrediction(0));

    if (closesConnections) {
        // A few tries meet the closed connections; then the server is back on its port.
        QTRY_VERIFY_WITH_TIMEOUT(closing.connections() >= 3, 20000);
        closing.stop();
        serveSession(server);
        QVERIFY(server.start(port));
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(logins >= failedLogins, 20000);
        serverBack = true;
    }

    // Back-off pauses of 1, 2, 4 and 8 s at most before the next try.
    QTRY_VERIFY_WITH_TIMEOUT(window.m_Online, 40000);
    QVERIFY(!window.waitsForServer());
    if (closesConnections) {
        QCOMPARE(server.count("/api/login/"), 1);
    } else {
        // Each failed log-in was tried again, and the one that got through was the last.
        QVERIFY(logins > failedLogins);
        QCOMPARE(accepted.load(), 1);
        QCOMPARE(server.count("/api/login/"), logins.load());
    }
    QCOMPARE(server.count("/api/contact/"), 1);
    QCOMPARE(server.count("/core/api/chat/"), 1);
    QCOMPARE(server.count("/api/news/channels"), 1);
    QTRY_COMPARE(eventCount(server, "1"), 1);
    QCOMPARE(window.m_ConnectionState, 2);
    QCOMPARE(window.m_Contacts.size(), 1);
    // Past the loading and the EEG, the screen flashes; the error is gone.
    QTRY_VERIFY_WITH_TIMEOUT(screen->currentState == STATE_WAIT_DIALOG || screen->currentState == STATE_BLINK, 10000);
    QVERIFY(screen->errorText.isEmpty());
    // The start cell is taken again, as a classifier's choice would be: the main menu opens.
    QTRY_VERIFY_WITH_TIMEOUT(screen->acceptPrediction(0), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(window.currentScreen()->windowId, int(WINDOW_MAIN), 10000);
    if (closesConnections) {
        // One try per pause, and a connection check now and then: no storm.
        QVERIFY2(closing.connections() <= 12, qPrintable(QString::number(closing.connections())));
    }
    // No server error was taken for a refused password.
    QCOMPARE(eventCount(server, "10001"), 0);
    const QString text = log.text();
    QVERIFY2(text.contains(QStringLiteral("WebService: сервер снова на связи, вход в систему\n")), qPrintable(text.right(3000)));
}

void TestMainWindowLogin::refusedLoginAfterOutageIsNotRetried()
{
    TempWorkDir dir;
    ClosingPeer closing;
    QVERIFY(closing.start());
    const quint16 port = closing.port();
    ProgramConfig config = baseConfig();
    config.m_WebServerAddress = localUrl(port);
    config.m_Login = QStringLiteral("patient");
    config.m_Password = QStringLiteral("wrong");
    config.m_EegEmulator = 1;
    QVERIFY(writeConfig(config));

    Window w = makeWindow({"-debugtab"});
    MainWindow& window = *w.window;
    QTRY_VERIFY(window.currentScreen());
    QTRY_VERIFY(window.waitsForServer());

    // Back, and saying no to the password.
    closing.stop();
    HttpPeer server;
    serveSession(server);
    server.replyJson("POST", "/api/login/", "{\"status\":\"ERROR\",\"message\":\"wrong password\"}");
    QVERIFY(server.start(port));
    QTRY_COMPARE_WITH_TIMEOUT(server.count("/api/login/"), 1, 40000);
    MainWindowProceedAbstract* screen = window.currentScreen();
    QTRY_COMPARE(screen->errorText, QStringLiteral("Неверный логин/пароль для связи с сервером"));
    QVERIFY(!window.waitsForServer());
    QTRY_COMPARE(eventCount(server, "10001"), 1);
    // Longer than the next pauses and a connection check: no further log-in.
    window.webService().RequestConnectionCheck();
    QTest::qWait(5000);
    QCOMPARE(server.count("/api/login/"), 1);
    QCOMPARE(server.count("/api/check_online"), 1);
    QVERIFY(!window.m_Online);
    QVERIFY(inState(screen, STATE_SHOW_ERROR));
}

void TestMainWindowLogin::serverLostInSessionComesBackAndMessageGoesOnce()
{
    TempWorkDir dir;
    HttpPeer server;
    serveSession(server);
    server.replyJson("POST", "/api/write_message/", "{\"status\":\"OK\"}");
    QVERIFY(server.start());
    const quint16 port = server.port();
    ProgramConfig config = serverConfig(server);
    config.m_EegEmulator = 1;
    QVERIFY(writeConfig(config));

    Window w = makeWindow({"-debugtab"});
    MainWindow& window = *w.window;
    QTRY_VERIFY_WITH_TIMEOUT(window.m_Online, 10000);
    QCOMPARE(window.m_ConnectionState, 2);
    // The pause after a failed check is shortened; what it does is the same.
    window.webService().setPauseTimes(1000, 250);

    server.stop();
    // What the 15-second timer asks for.
    window.webService().RequestConnectionCheck();
    QTRY_COMPARE_WITH_TIMEOUT(window.m_ConnectionState, 0, 15000);
    WebServiceTextRequest message;
    message.m_TargetId = 20;
    message.m_Option = 1;
    message.m_TargetText = QStringLiteral("пить");
    message.m_TargetKind = WebService::KindChat;
    window.requestSendMessage(message);
    // Nothing goes out while the server is away, however often it is checked.
    QTest::qWait(2500);
    // Another request failing meanwhile may show the connection as lost (1) until the next
    // check; never as connected.
    QVERIFY(window.m_ConnectionState < 2);

    QVERIFY(server.start(port));
    QTRY_COMPARE_WITH_TIMEOUT(window.m_ConnectionState, 2, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(server.count("/api/write_message/"), 1, 10000);
    QCOMPARE(server.requests("/api/write_message/").first().formValue("message"), QByteArray("пить"));
    // Once, not again when the next checks succeed.
    window.webService().RequestConnectionCheck();
    QTest::qWait(1500);
    QCOMPARE(server.count("/api/write_message/"), 1);
    // A request of the outage that ends only now may still show the connection as lost
    // until the check it starts; the indicator then comes back.
    QTRY_COMPARE(window.m_ConnectionState, 2);
    // The session stays: no second log-in.
    QCOMPARE(server.count("/api/login/"), 1);
}

QTEST_MAIN(TestMainWindowLogin)
#include "tst_mainwindowlogin.moc"
