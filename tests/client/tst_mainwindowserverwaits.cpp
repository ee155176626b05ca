#include "client/MainWindow.h"
#include "resources/client/ClientResources.h"
#include "support/ClosingPeer.h"
#include "support/HttpPeer.h"
#include "support/TempWorkDir.h"
#include "support/client/MainWindowFixture.h"
#include "support/engine/GuiThreadWatch.h"

#include <QElapsedTimer>
#include <QQuickWidget>
#include <QtTest>

using namespace MainWindowFixture;

namespace {

// Each line is in the text, after the one before it.
bool inOrder(const QString& text, const QStringList& lines)
{
    int from = 0;
    for (const QString& line : lines) {
        from = text.indexOf(line, from);
        if (from < 0)
            return false;
        from += line.size();
    }
    return true;
}

// The window with the settings (its EEG emulated), shown so that its view paints. Qt's offscreen
// platform has no OpenGL and leaks the raster fallback of a shown OpenGL widget: the window's
// zero-size swap widget stays hidden.
Window shownWindow(ProgramConfig config)
{
    config.m_EegEmulator = 1;
    if (!writeConfig(config))
        return Window();
    Window w = makeWindow({"-debugtab"});
    if (QWidget* vsync = w.window->findChild<QWidget*>(QStringLiteral("openGLWidgetVsync")))
        vsync->hide();
    w.window->show();
    return w;
}

// Far below the waits of the server client (5 s for the online check, the peer's delay), far
// above what a loaded machine makes of a 10 ms timer.
constexpr qint64 LongestGapMs = 2000;

} // namespace

// The chat client's window while its start-up waits for the server: the real main window, the
// EEG emulated, the server a loopback peer that never answers or answers late.
class TestMainWindowServerWaits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(ClientResources::load()); }
    void silentServerLeavesTheWindowPainting();
    void slowListsLeaveTheWindowPainting();
    void screenTroubleOutlastsTheLogin();
};

void TestMainWindowServerWaits::silentServerLeavesTheWindowPainting()
{
    TempWorkDir dir;
    ClosingPeer silent;
    silent.setSilent(true);
    QVERIFY(silent.start());
    ProgramConfig config = baseConfig();
    config.m_WebServerAddress = silent.url();
    config.m_Login = QStringLiteral("patient");
    config.m_Password = QStringLiteral("secret");

    LogTail log;
    Window w = shownWindow(config);
    QVERIFY(w.window);
    MainWindow& window = *w.window;
    // The online check waits for an answer that never comes.
    QTRY_VERIFY(window.logsIn());
    MainWindowProceedAbstract* screen = window.currentScreen();
    QCOMPARE(screen->windowId, int(WINDOW_START));
    QCOMPARE(window.m_ConnectionState, 1);
    GuiThreadWatch watch(window.findChild<QQuickWidget*>());
    QTRY_VERIFY_WITH_TIMEOUT(!window.logsIn(), 20000);
    QVERIFY2(watch.longestGapMs() < LongestGapMs, qPrintable(QString::number(watch.longestGapMs())));
    QVERIFY2(watch.paints() >= 10, qPrintable(QString::number(watch.paints())));

    QTRY_VERIFY(screen->requestedState == STATE_SHOW_ERROR || screen->currentState == STATE_SHOW_ERROR);
    QCOMPARE(screen->errorText, QStringLiteral("Отсутствует связь с сервером"));
    QVERIFY(window.waitsForServer());
    // Not connected; connecting once a connection check has found the port open.
    QVERIFY(window.m_ConnectionState < 2);
    QVERIFY(!window.m_Online);

    // The tries that follow wait for it as long, and off the GUI thread too.
    GuiThreadWatch retries(window.findChild<QQuickWidget*>());
    QTRY_VERIFY_WITH_TIMEOUT(silent.connections() >= 3, 30000);
    QVERIFY2(retries.longestGapMs() < LongestGapMs, qPrintable(QString::number(retries.longestGapMs())));
    QVERIFY(window.waitsForServer());

    // The check, then its error on the screen (the log is written on a thread of its own).
    QTRY_VERIFY2(inOrder(log.text(), {QStringLiteral("WebService.Верификация: GET"),
                                      QStringLiteral("Отображение диалога с текстом: 'Отсутствует связь с сервером'")}),
                 qPrintable(log.text().right(3000)));
}

void TestMainWindowServerWaits::slowListsLeaveTheWindowPainting()
{
    TempWorkDir dir;
    HttpPeer server;
    serveSession(server);
    HttpPeerReply slow;
    slow.body = ServerLists().contacts;
    slow.delayMs = 5000;
    server.reply("GET", "/api/contact/", slow);
    QVERIFY(server.start());
    LogTail log;
    Window w = shownWindow(serverConfig(server));
    QVERIFY(w.window);
    MainWindow& window = *w.window;
    QTRY_VERIFY_WITH_TIMEOUT(server.count("/api/contact/") == 1, 20000);
    GuiThreadWatch watch(window.findChild<QQuickWidget*>());
    QTRY_VERIFY_WITH_TIMEOUT(window.m_Online, 30000);
    QVERIFY2(watch.longestGapMs() < LongestGapMs, qPrintable(QString::number(watch.longestGapMs())));
    QVERIFY2(watch.paints() >= 10, qPrintable(QString::number(watch.paints())));
    // The notebook, and nothing the server lists.
    QCOMPARE(window.m_Contacts.size(), 1);
    QCOMPARE(server.count("/api/news/channels"), 1);

    // The loading's text while it waits, then the EEG's.
    QTRY_VERIFY2(inOrder(log.text(), {QStringLiteral("Отображение диалога с текстом: 'Загрузка информации с сервера...'"),
                                      QStringLiteral("Отображение диалога с текстом: 'Идет подключение к ЭЭГ'")}),
                 qPrintable(log.text().right(3000)));
}

void TestMainWindowServerWaits::screenTroubleOutlastsTheLogin()
{
    TempWorkDir dir;
    HttpPeer server;
    serveSession(server);
    QVERIFY(server.start());
    // No device class takes the configured type: the start screen finds no EEG while its log-in
    // is still under way.
    QVERIFY(writeConfig(serverConfig(server)));
    Window w = makeWindow();
    MainWindow& window = *w.window;
    QTRY_VERIFY(window.currentScreen());
    QTRY_COMPARE(eventCount(server, "1"), 1);
    QVERIFY(!window.logsIn());
    // Logged in, yet the screen keeps the missing EEG's error, and loads no lists.
    MainWindowProceedAbstract* screen = window.currentScreen();
    QCOMPARE(screen->errorText, g_EegUnavailableText);
    QVERIFY(screen->requestedState == STATE_SHOW_ERROR || screen->currentState == STATE_SHOW_ERROR);
    QCOMPARE(window.m_ConnectionState, 2);
    QTest::qWait(1500);
    QCOMPARE(server.count("/api/contact/"), 0);
    QVERIFY(!window.m_Online);
}

QTEST_MAIN(TestMainWindowServerWaits)
#include "tst_mainwindowserverwaits.moc"
