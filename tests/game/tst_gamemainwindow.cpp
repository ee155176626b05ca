#include "game/MainWindow.h"
#include "common/services/ServerRetry.h"
#include "engine/eegwatch/EegMonitor.h"
#include "game/GameLevelTable.h"
#include "resources/game/GameResources.h"
#include "support/ClosingPeer.h"
#include "support/HttpPeer.h"
#include "support/TempWorkDir.h"
#include "support/UnansweringHeadset.h"
#include "support/engine/GuiThreadWatch.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlProperty>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// No server listens there.
const char* const NoServer = "http://127.0.0.1:9";
// A type code no device class of the factory takes.
const int NoDeviceType = 99;

ProgramConfig baseConfig()
{
    ProgramConfig config;
    config.m_WebServerAddress = QString::fromLatin1(NoServer);
    config.m_Language = 1;
    config.m_EegAddress = QStringLiteral("127.0.0.1");
    config.m_EegDeviceType = NoDeviceType;
    config.m_ClassificatorIp = QStringLiteral("127.0.0.1");
    // A port of the system's choosing: other tests' programs run at the same time.
    config.m_ChatPort = 0;
    config.m_Login = QStringLiteral("patient");
    config.m_Password = QStringLiteral("secret");
    return config;
}

// The emulated server and EEG of the developers' desk.
ProgramConfig emulatedConfig()
{
    ProgramConfig config = baseConfig();
    config.m_WebEmulator = 1;
    config.m_EegEmulator = 1;
    config.m_EegDeviceType = 4;
    return config;
}

void serveSession(HttpPeer& peer)
{
    peer.replyJson("GET", "/api/check_online", "{\"status\":\"OK\"}");
    peer.replyJson("POST", "/api/login/", "{\"status\":\"OK\",\"token\":\"tok-1\",\"user_id\":7}");
    peer.replyJson("POST", "/api/get_user_info/", "{\"status\":\"OK\",\"data\":{\"user_id\":7,\"first_name\":\"Anna\"}}");
    peer.replyJson("POST", "/api/event/", "{\"status\":\"OK\"}");
}

// The events of the code the peer received, each as its extra data.
QList<QJsonObject> events(const HttpPeer& peer, const QByteArray& code)
{
    QList<QJsonObject> out;
    for (const HttpPeerRequest& request : peer.requests("/api/event/")) {
        if (request.formValue("event") == code)
            out << QJsonDocument::fromJson(request.formValue("extra_data")).object();
    }
    return out;
}

std::unique_ptr<MainWindow> makeWindow(const QStringList& flags = QStringList())
{
    GameWindowSetup setup;
    setup.arguments = QStringList{QStringLiteral("/opt/sennovara/SennovaraGame")} + flags;
    setup.muteSounds = true;
    return std::make_unique<MainWindow>(setup);
}

// What the start screen shows: the buttons' captions and states, the text area's text.
struct StartScreen
{
    QStringList captions;
    QList<int> states;
    QString text;
};

StartScreen readStartScreen(MainWindow& window)
{
    StartScreen shown;
    QObject* root = window.rootObject();
    if (!root)
        return shown;
    QMap<int, QObject*> buttons;
    QObject* textArea = nullptr;
    for (QObject* child : root->children()) {
        if (child->objectName() == QLatin1String("button"))
            buttons.insert(child->property("buttonId").toInt(), child);
        else if (!textArea && child->objectName() == QLatin1String("dialog"))
            textArea = child;
    }
    for (QObject* button : qAsConst(buttons)) {
        shown.captions << button->property("text").toString();
        shown.states << button->property("buttonState").toInt();
    }
    if (textArea) {
        for (QObject* child : textArea->children()) {
            if (QByteArray(child->metaObject()->className()).startsWith("QQuickText"))
                shown.text = child->property("text").toString();
        }
    }
    return shown;
}

void click(MainWindow& window, int id)
{
    QVERIFY(QMetaObject::invokeMethod(window.rootObject(), "sendBtnClickMessage", Q_ARG(QVariant, id)));
}

QString dayLogPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/logs/")
           + QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd")) + QStringLiteral(".log");
}

// Whether a window got its close event: the window's own, where the day's log would also show
// another copy of this test running beside it.
class CloseSeen : public QObject
{
public:
    explicit CloseSeen(QObject* window) { window->installEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            seen = true;
        return false;
    }
};

// What the windows of one test wrote to the day's log, which every test of this program shares.
class LogTail
{
public:
    LogTail()
        : m_Start(QFileInfo(dayLogPath()).size())
    {
    }
    QString text() const
    {
        QFile file(dayLogPath());
        if (!file.open(QIODevice::ReadOnly) || !file.seek(qMin(m_Start, file.size())))
            return QString();
        return QString::fromUtf8(file.readAll());
    }

private:
    qint64 m_Start = 0;
};


// Watches the GUI thread (GuiThreadWatch) and every text the start screen's message panel was
// given, in order, as the panel changes it.
class GuiWatch : public GuiThreadWatch
{
    Q_OBJECT

public:
    explicit GuiWatch(MainWindow* window = nullptr)
        : m_Window(window)
    {
    }
    QStringList dialogs() const { return m_Dialogs; }

protected:
    void onTick() override
    {
        if (m_Window && !m_PanelText)
            watchPanel();
    }

private slots:
    void onPanelText()
    {
        const QString text = m_PanelText->property("text").toString();
        if (!text.isEmpty() && (m_Dialogs.isEmpty() || m_Dialogs.last() != text))
            m_Dialogs << text;
    }

private:
    void watchPanel()
    {
        QObject* root = m_Window->rootObject();
        auto* panel = root ? root->property("dialog").value<QObject*>() : nullptr;
        if (!panel)
            return;
        for (QObject* child : panel->children()) {
            if (QByteArray(child->metaObject()->className()).startsWith("QQuickText")) {
                m_PanelText = child;
                QQmlProperty(child, QStringLiteral("text")).connectNotifySignal(this, SLOT(onPanelText()));
                return;
            }
        }
    }

    MainWindow* m_Window = nullptr;
    QObject* m_PanelText = nullptr;
    QStringList m_Dialogs;
};

} // namespace

// The game's main window with its start screen, driven in this process.
class TestGameMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startScreenComesAfterTheScreenChangeDelay();
    void startScreenFollowsTheStoredStage_data();
    void startScreenFollowsTheStoredStage();
    void startOverShowsTheFirstStageAndKeepsTheFileUntilExit();
    void loginFromGameThenContinueAsksForTheLevel();
    void refusedLoginShowsItsErrorAndNamesNoPassword();
    void missingServerShowsItsErrorAndContinueStays();
    void silentServerLeavesTheWindowLiveWhileTheLoginWaits();
    void unansweredHeadsetLeavesTheWindowLiveAndClosesPromptly_data();
    void unansweredHeadsetLeavesTheWindowLiveAndClosesPromptly();
    void serverBackLaterLogsInOnceAndSendsItsEventOnce();
    void exitSendsItsEventsBeforeTheProgramEnds();
    void exitWhileTheUserInfoLoadsIsCarriedOut();
    void emulationsNeedTheDebugFlag_data();
    void emulationsNeedTheDebugFlag();
};

void TestGameMainWindow::initTestCase()
{
    GameResources::load();
}

void TestGameMainWindow::startScreenComesAfterTheScreenChangeDelay()
{
    TempWorkDir dir;
    QVERIFY(emulatedConfig().Save(QStringLiteral("config.cfg")));
    auto window = makeWindow({QStringLiteral("-debugtab")});
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(window->lastRequestedWindow(), int(WINDOW_GAME_MAIN));
    QVERIFY(!window->currentScreen());
    QTRY_VERIFY_WITH_TIMEOUT(window->currentScreen(), 20000);
    // The request was made in the constructor, a little before the clock started; a coarse
    // timer may fire up to 5 % early.
    QVERIFY2(clock.elapsed() >= MainWindow::ShowWindowDelayMs * 95 / 100 - 5, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(window->currentScreen()->windowId, int(WINDOW_GAME_MAIN));
}

void TestGameMainWindow::startScreenFollowsTheStoredStage_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<int>("stage");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("beyond the last") << QByteArray("7") << QStringLiteral("ПРОДОЛЖИТЬ") << QList<int>{2, 0, 0} << 5
                                     << QByteArray("5");
    QTest::newRow("not a number") << QByteArray("abc") << QStringLiteral("НАЧАТЬ") << QList<int>{0, 2, 0} << 0
                                  << QByteArray("0");
    QTest::newRow("stage 3") << QByteArray("3") << QStringLiteral("ПРОДОЛЖИТЬ") << QList<int>{0, 0, 0} << 3
                             << QByteArray("3");
}

void TestGameMainWindow::startScreenFollowsTheStoredStage()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, first);
    QFETCH(QList<int>, states);
    QFETCH(int, stage);
    QFETCH(QByteArray, saved);
    TempWorkDir dir;
    QVERIFY(dir.write(QStringLiteral("progress.dat"), stored));
    QVERIFY(emulatedConfig().Save(QStringLiteral("config.cfg")));
    auto window = makeWindow({QStringLiteral("-debugtab")});
    QCOMPARE(window->levelIndex(), stage);
    QTRY_COMPARE_WITH_TIMEOUT(readStartScreen(*window).captions,
                              (QStringList{first, QStringLiteral("НАЧАТЬ\nСНАЧАЛА"), QStringLiteral("ВЫХОД")}), 20000);
    const StartScreen shown = readStartScreen(*window);
    QCOMPARE(shown.states, states);
    QCOMPARE(shown.text, window->levels().at(stage).instruction);
    window.reset();
    QCOMPARE(dir.read(QStringLiteral("progress.dat")), saved);
}

void TestGameMainWindow::startOverShowsTheFirstStageAndKeepsTheFileUntilExit()
{
    TempWorkDir dir;
    QVERIFY(dir.write(QStringLiteral("progress.dat"), "3"));
    QVERIFY(emulatedConfig().Save(QStringLiteral("config.cfg")));
    auto window = makeWindow({QStringLiteral("-debugtab")});
    QTRY_VERIFY_WITH_TIMEOUT(window->currentScreen() && window->currentScreen()->currentState == STATE_BLINK, 20000);
    click(*window, 1);
    QTRY_COMPARE_WITH_TIMEOUT(window->levelIndex(), 0, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(readStartScreen(*window).captions.value(0), QStringLiteral("НАЧАТЬ"), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(readStartScreen(*window).states, (QList<int>{0, 2, 0}), 20000);
    QCOMPARE(readStartScreen(*window).text, window->levels().at(0).instruction);
    QCOMPARE(dir.read(QStringLiteral("progress.dat")), QByteArray("3"));
    window.reset();
    QCOMPARE(dir.read(QStringLiteral("progress.dat")), QByteArray("0"));
}

void TestGameMainWindow::loginFromGameThenContinueAsksForTheLevel()
{
    TempWorkDir dir;
    HttpPeer server;
    QVERIFY(server.start());
    serveSession(server);
    ProgramConfig config = baseConfig();
    config.m_WebServerAddress = server.url();
    config.m_EegEmulator = 1;
    config.m_EegDeviceType = 4;
    QVERIFY(config.Save(QStringLiteral("config.cfg")));
    auto window = makeWindow({QStringLiteral("-debugtab")});

    QTRY_COMPARE_WITH_TIMEOUT(events(server, "1").size(), 1, 20000);
    QCOMPARE(events(server, "1").first().value(QStringLiteral("source")).toString(), QStringLiteral("game"));
    // Online once the user info's end reached the window; the name is the server client's
    // from the moment the worker read it.
    QTRY_VERIFY_WITH_TIMEOUT(window->isOnline(), 20000);
    QCOMPARE(window->respondentName(), QStringLiteral("Anna"));
    QTRY_VERIFY_WITH_TIMEOUT(window->currentScreen() && window->currentScreen()->currentState == STATE_BLINK, 20000);

    click(*window, 0);
    QTRY_COMPARE_WITH_TIMEOUT(window->lastRequestedWindow(), int(WINDOW_GAME_LEVEL), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(events(server, "3003").size(), 1, 20000);
    const QJsonObject choice = events(server, "3003").first();
    QCOMPARE(choice.value(QStringLiteral("window")).toInt(), 13);
    QCOMPARE(choice.value(QStringLiteral("stimulId")).toInt(), 0);
}

void TestGameMainWindow::refusedLoginShowsItsErrorAndNamesNoPassword()
{
    TempWorkDir dir;
    HttpPeer server;
    QVERIFY(server.start());
    serveSession(server);
    server.replyJson("POST", "/api/login/", "{\"status\":\"ERROR\",\"message\":\"wrong password\"}");
    ProgramConfig config = baseConfig();
    config.m_WebServerAddress = server.url();
    config.m_EegEmulator = 1;
    config.m_EegDeviceType = 4;
    QVERIFY(config.Save(QStringLiteral("config.cfg")));
    auto window = makeWindow({QStringLiteral("-debugtab")});

    QTRY_VERIFY_WITH_TIMEOUT(window->currentScreen(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(window->currentScreen()->errorText, QStringLiteral("Неверный логин/пароль для связи с сервером"), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(events(server, "10001").size(), 1, 20000);
    const QJsonObject refused = events(server, "10001").first();
    QCOMPARE(refused.value(QStringLiteral("login")).toString(), QString::fromLatin1(QByteArray("patient").toBase64()));
    QCOMPARE(refused.value(QStringLiteral("password")).toString(), QStringLiteral("***"));
    for (const HttpPeerRequest& request : server.requests("/api/event/"))
        QVERIFY(!request.body.contains(QByteArray("secret").toBase64()));
    QVERIFY(!window->isOnline());
    QCOMPARE(events(server, "1").size(), 0);
}

void TestGameMainWindow::missingServerShowsItsErrorAndContinueStays()
{
    TempWorkDir dir;
    ProgramConfig config = baseConfig();
    config.m_EegEmulator = 1;
    config.m_EegDeviceType = 4;
    QVERIFY(config.Save(QStringLiteral("config.cfg")));
    auto window = makeWindow({QStringLiteral("-debugtab")});
    QTRY_VERIFY_WITH_TIMEOUT(window->currentScreen(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(window->currentScreen()->errorText, QStringLiteral("Остутствует связь с сервером"), 20000);
    QVERIFY(!window->isOnline());

    // The error stays for the run: CONTINUE is not taken, nor is a level asked for.
    QTRY_COMPARE_WITH_TIMEOUT(window->currentScreen()->currentState, int(STATE_SHOW_ERROR), 20000);
    click(*window, 0);
    QCOMPARE(window->currentScreen()->selectedId, -1);
    QCOMPARE(window->currentScreen()->requestedState, int(STATE_SHOW_ERROR));
    QCOMPARE(window->lastRequestedWindow(), int(WINDOW_GAME_MAIN));
}

void TestGameMainWindow::silentServerLeavesTheWindowLiveWhileTheLoginWaits()
{
    TempWorkDir dir;
    ClosingPeer silent;
    silent.setSilent(true);
    QVERIFY(silent.start());
    ProgramConfig config = baseConfig();
    config.m_WebServerAddress = silent.url();
    config.m_EegEmulator = 1;
    config.m_EegDeviceType = 4;
    QVERIFY(config.Save(QStringLiteral("config.cfg")));
    GuiWatch watch;
    auto window = makeWindow({QStringLiteral("-debugtab")});
    QSignalSpy ended(&window->serverLogin(), &ServerLogin::logInEnded);
    QTRY_VERIFY_WITH_TIMEOUT(window->serverLogin().isBusy(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(silent.connections() >= 1, 20000);
    watch.restartGaps();

    // The server's online check waits seconds for its time-out; meanwhile the screen takes a
    // click and the GUI thread's timers keep their pace.
    click(*window, 0);
    QTRY_COMPARE_WITH_TIMEOUT(window->currentScreen()->selectedId, 0, 3000);
    QVERIFY(ended.isEmpty());
    QVERIFY(window->serverLogin().isBusy());
    QVERIFY2(watch.longestGapMs() < 1000, qPrintable(QString::number(watch.longestGapMs())));
    QVERIFY(!window->isOnline());

    // The check's end arrives by signal with the screen's error, and the tries go on.
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 15000);
    QCOMPARE(ended.first().at(0).value<ServerLogin::Result>(), ServerLogin::NoServer);
    QCOMPARE(ended.first().at(1).toBool(), true);
    QCOMPARE(window->currentScreen()->errorText, QStringLiteral("Остутствует связь с сервером"));
    QVERIFY(window->serverLogin().retry().isActive());
    QVERIFY(!window->isOnline());
    QVERIFY2(watch.longestGapMs() < 1000, qPrintable(QString::number(watch.longestGapMs())));
}

void TestGameMainWindow::unansweredHeadsetLeavesTheWindowLiveAndClosesPromptly_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("accepts, never sends") << int(UnansweringHeadset::Kind::Mute);
    QTest::newRow("connection never completes") << int(UnansweringHeadset::Kind::Unreachable);
}

// The headset opens off the GUI thread: while it does not answer, the start screen says so and the
// timers keep their pace, and closing gives the attempt up at once.
void TestGameMainWindow::unansweredHeadsetLeavesTheWindowLiveAndClosesPromptly()
{
    QFETCH(int, kind);
    TempWorkDir dir;
    UnansweringHeadset headset{UnansweringHeadset::Kind(kind)};
    QVERIFY(headset.started());
    ProgramConfig config = emulatedConfig();
    config.m_EegEmulator = 0;
    config.m_EegDeviceType = EegDeviceType::Tarn;
    QVERIFY(config.Save(QStringLiteral("config.cfg")));
    GuiWatch watch;
    auto window = makeWindow({QStringLiteral("-debugtab")});
    QTRY_VERIFY_WITH_TIMEOUT(window->eegMonitor().isConnecting(), 10000);
    QCOMPARE(window->currentScreen()->currentState, int(STATE_CONNECT_EEG));
    watch.restartGaps();

    QTest::qWait(2000);
    QCOMPARE(window->currentScreen()->currentState, int(STATE_CONNECT_EEG));
    QVERIFY(window->eegMonitor().isConnecting());
    QCOMPARE(headset.attempts(), 1);
    QVERIFY2(watch.longestGapMs() < 1000, qPrintable(QString::number(watch.longestGapMs())));

    QElapsedTimer closing;
    closing.start();
    window->close();
    window.reset();
    QVERIFY2(closing.elapsed() < 2000, qPrintable(QString::number(closing.elapsed())));
}

void TestGameMainWindow::serverBackLaterLogsInOnceAndSendsItsEventOnce()
{
    TempWorkDir dir;
    // First a server that is down behind its address: every connection closed at once.
    ClosingPeer down;
    QVERIFY(down.start());
    const quint16 port = down.port();
    ProgramConfig config = baseConfig();
    config.m_WebServerAddress = QStringLiteral("http://127.0.0.1:%1").arg(port);
    config.m_EegEmulator = 1;
    config.m_EegDeviceType = 4;
    QVERIFY(config.Save(QStringLiteral("config.cfg")));
    auto window = makeWindow({QStringLiteral("-debugtab")});
    GuiWatch watch(window.get());
    window->serverLogin().retry().setPauses(50, 200);
    window->webService().setPauseTimes(200, 50);
    QTRY_COMPARE_WITH_TIMEOUT(window->currentScreen() ? window->currentScreen()->errorText : QString(),
                              QStringLiteral("Остутствует связь с сервером"), 10000);
    QVERIFY(window->serverLogin().retry().isActive());
    QTRY_VERIFY_WITH_TIMEOUT(down.connections() >= 2, 5000);
    watch.restartGaps();

    down.stop();
    HttpPeer server;
    serveSession(server);
    HttpPeerReply userInfo;
    userInfo.body = "{\"status\":\"OK\",\"data\":{\"user_id\":7,\"first_name\":\"Anna\"}}";
    // Long enough for the loading text to be seen.
    userInfo.delayMs = 600;
    server.reply("POST", "/api/get_user_info/", userInfo);
    QVERIFY(server.start(port));

    QTRY_VERIFY_WITH_TIMEOUT(window->isOnline(), 15000);
    QCOMPARE(window->respondentName(), QStringLiteral("Anna"));
    QVERIFY(window->currentScreen()->errorText.isEmpty());
    // The error is gone for good: the EEG connects and the buttons flash for a choice.
    QTRY_COMPARE_WITH_TIMEOUT(window->currentScreen()->currentState, int(STATE_BLINK), 10000);
    QCOMPARE(watch.dialogs(), (QStringList{QStringLiteral("Остутствует связь с сервером"),
                                           QStringLiteral("Загрузка информации с сервера..."),
                                           QStringLiteral("Идет подключение к ЭЭГ")}));
    QCOMPARE(server.count("/api/login/"), 1);
    QTRY_COMPARE_WITH_TIMEOUT(events(server, "1").size(), 1, 10000);
    // However many tries it took, the log-in and its event go out once.
    QTest::qWait(500);
    QCOMPARE(server.count("/api/login/"), 1);
    QCOMPARE(events(server, "1").size(), 1);
    QCOMPARE(events(server, "10001").size(), 0);
    QVERIFY2(watch.longestGapMs() < 1000, qPrintable(QString::number(watch.longestGapMs())));
}

// EXIT taken while the user info is still on its way: the user info's arrival, which starts
// the EEG connect, does not overtake the choice.
void TestGameMainWindow::exitWhileTheUserInfoLoadsIsCarriedOut()
{
    TempWorkDir dir;
    // Outlives the server, whose handler waits on it: the user info is answered once EXIT
    // was taken, while the choice is still shown.
    std::atomic<bool> clicked{false};
    HttpPeer server;
    serveSession(server);
    server.route("POST", "/api/get_user_info/", [&clicked](const HttpPeerRequest&) {
        QElapsedTimer held;
        held.start();
        while (!clicked && held.elapsed() < 20000)
            QThread::msleep(5);
        HttpPeerReply reply;
        reply.body = "{\"status\":\"OK\",\"data\":{\"user_id\":7,\"first_name\":\"Anna\"}}";
        return reply;
    });
    QVERIFY(server.start());
    ProgramConfig config = baseConfig();
    config.m_WebServerAddress = server.url();
    QVERIFY(config.Save(QStringLiteral("config.cfg")));
    auto window = makeWindow();
    // The log-in is through and the user info asked for; its answer is held back.
    QTRY_COMPARE_WITH_TIMEOUT(server.count("/api/get_user_info/"), 1, 20000);
    CloseSeen closing(window.get());
    QVERIFY(QTest::qWaitFor([&] {
        MainWindowProceedAbstract* screen = window->currentScreen();
        return screen && screen->currentState == screen->requestedState && screen->acceptPrediction(2);
    }, 5000));
    QVERIFY(!window->isOnline());
    clicked = true;
    QTRY_VERIFY_WITH_TIMEOUT(window->isOnline(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(closing.seen, 10000);
    window.reset();
    QCOMPARE(events(server, "3003").size(), 1);
    QCOMPARE(events(server, "3003").first().value(QStringLiteral("stimulId")).toInt(), 2);
}

void TestGameMainWindow::exitSendsItsEventsBeforeTheProgramEnds()
{
    TempWorkDir dir;
    HttpPeer server;
    QVERIFY(server.start());
    serveSession(server);
    ProgramConfig config = baseConfig();
    config.m_WebServerAddress = server.url();
    QVERIFY(config.Save(QStringLiteral("config.cfg")));
    LogTail log;
    auto window = makeWindow();
    QTRY_COMPARE_WITH_TIMEOUT(events(server, "1").size(), 1, 20000);
    // No device of that type: the screen shows the EEG error, and EXIT is still taken. Clicked
    // once the user info is in and the connect it starts has failed: a click before that is
    // overtaken by the connect the user info asks for.
    QTRY_VERIFY_WITH_TIMEOUT(window->isOnline(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(window->currentScreen()->currentState == STATE_SHOW_ERROR
                                 && window->currentScreen()->requestedState == STATE_SHOW_ERROR,
                             20000);
    QVERIFY(!window->isEegConnected());
    CloseSeen closing(window.get());
    click(*window, 2);
    // The window closes with the choice; what it queued must leave before the program ends.
    QTRY_VERIFY_WITH_TIMEOUT(closing.seen, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(log.text().contains(QStringLiteral("Закрытие формы обучающей программы\n")), 20000);
    QVERIFY(log.text().contains(QStringLiteral("по кнопке 'Выход'")));
    window.reset();

    const QList<QJsonObject> choices = events(server, "3003");
    QCOMPARE(choices.size(), 1);
    QCOMPARE(choices.first().value(QStringLiteral("window")).toInt(), 13);
    QCOMPARE(choices.first().value(QStringLiteral("stimulId")).toInt(), 2);
    const QList<QJsonObject> leaving = events(server, "2");
    QCOMPARE(leaving.size(), 2);
    QCOMPARE(leaving.at(0).value(QStringLiteral("window")).toInt(), 13);
    QCOMPARE(leaving.at(0).value(QStringLiteral("by_button")).toInt(), 1);
    QCOMPARE(leaving.at(1).value(QStringLiteral("window")).toInt(), 13);
    QVERIFY(!leaving.at(1).contains(QStringLiteral("by_button")));
}

void TestGameMainWindow::emulationsNeedTheDebugFlag_data()
{
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<bool>("kept");
    QTest::newRow("no argument") << QStringList() << false;
    QTest::newRow("other argument") << QStringList{QStringLiteral("-maximized")} << false;
    QTest::newRow("debug flag") << QStringList{QStringLiteral(" -DebugTab ")} << true;
}

void TestGameMainWindow::emulationsNeedTheDebugFlag()
{
    QFETCH(QStringList, flags);
    QFETCH(bool, kept);
    TempWorkDir dir;
    ProgramConfig config = emulatedConfig();
    config.m_ClassificationEmulator = 1;
    config.m_IgnoreElectrodeLoss = 1;
    QVERIFY(config.Save(QStringLiteral("config.cfg")));
    auto window = makeWindow(flags);
    const ProgramConfig& used = window->GetConfig();
    const int expected = kept ? 1 : 0;
    QCOMPARE(used.m_EegEmulator != 0 ? 1 : 0, expected);
    QCOMPARE(used.m_WebEmulator != 0 ? 1 : 0, expected);
    QCOMPARE(used.m_ClassificationEmulator != 0 ? 1 : 0, expected);
    QCOMPARE(used.m_IgnoreElectrodeLoss != 0 ? 1 : 0, expected);
}

QTEST_MAIN(TestGameMainWindow)
#include "tst_gamemainwindow.moc"
