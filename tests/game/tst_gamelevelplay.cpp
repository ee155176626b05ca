#include "engine/eegwatch/EegMonitor.h"
#include "game/GameLevelTable.h"
#include "game/MainWindow.h"
#include "game/screens/GameMainWindowProceed.h"
#include "resources/game/GameResources.h"
#include "support/ClassifierPeer.h"
#include "support/HttpClassifierPeer.h"
#include "support/HttpPeer.h"
#include "support/TempWorkDir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

int typeOf(const ClassifierRequest& request)
{
    return request.typeWord & 0xFF;
}

bool isEpoch(const ClassifierRequest& request)
{
    return typeOf(request) == 10 || typeOf(request) == 11;
}

// The classifier's reply to the results request: the two scores folded into one value.
qint16 scores(int cl0, int cl1)
{
    return qint16(-(200 + 100 * cl0 + cl1));
}

// One line of a stimulus log: "time; type; yes/no; cells; window".
struct LogLine
{
    qint64 time = 0;
    int type = 0;
    int yes = 0;
    QList<int> cells;
    int window = 0;
};

// The lines of a stimulus log after its header, or none when one is malformed.
QList<LogLine> parseStimulusLog(const QByteArray& text)
{
    QList<LogLine> lines;
    QList<QByteArray> rows = text.split('\n');
    if (rows.last().isEmpty())
        rows.removeLast();
    for (const QByteArray& row : rows) {
        // The recording start has no cells: "time; -1; ; window".
        const QList<QByteArray> fields = row.trimmed().split(';');
        if (fields.size() != 4 && fields.size() != 5)
            return {};
        LogLine line;
        line.time = fields.at(0).trimmed().toLongLong();
        line.type = fields.at(1).trimmed().toInt();
        line.yes = fields.at(2).trimmed().toInt();
        if (fields.size() == 5) {
            for (const QByteArray& cell : fields.at(3).split(',')) {
                if (!cell.trimmed().isEmpty())
                    line.cells << cell.trimmed().toInt();
            }
        }
        line.window = fields.last().trimmed().toInt();
        lines << line;
    }
    return lines;
}

QList<LogLine> readStimulusLog(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    file.readLine(); // the header
    return parseStimulusLog(file.readAll());
}

// The game's window on the test's clock: each tick moves the clock 10 ms and runs one main
// tick, and the event loop turns between ticks, so the emulated EEG, the classifier link and
// the screen changes go on in real time while the level's seconds and flashes follow the test.
class Player
{
public:
    Player()
    {
        GameWindowSetup setup;
        setup.arguments = QStringList{QStringLiteral("/opt/sennovara/SennovaraGame"), QStringLiteral("-debugtab")};
        setup.muteSounds = true;
        setup.steadyClock = [this] { return m_Now; };
        setup.manualTicks = true;
        window = std::make_unique<MainWindow>(setup);
    }

    // A flash's epoch leaves with the next EEG block: the tick waits for it, so that the
    // classifier gets the epochs one by one, as it does in real time, never in a burst larger
    // than its socket holds.
    void tick()
    {
        QElapsedTimer timer;
        timer.start();
        while (window->currentScreen() && !window->currentScreen()->pendingEpochs.isEmpty() && timer.elapsed() < 30000)
            QTest::qWait(1);
        m_Now += MainWindow::MainTickMs;
        window->mainTick();
        QCoreApplication::processEvents();
    }

    // Ticks until done() holds or the real-time deadline passes.
    template <typename Done>
    bool tickUntil(Done done, int timeoutMs = 60000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > timeoutMs)
                return false;
            tick();
        }
        return true;
    }

    qint64 now() const { return m_Now; }
    // Every marker of the level so far: those the stimulus log has written to its file and those
    // it still holds, as it writes them once the oldest has waited a second of real time.
    QList<LogLine> markers() const
    {
        const StimulusLog& log = window->stimulusLog();
        QByteArray held;
        for (const StimulusLogRecord& record : log.records())
            held += StimulusLog::formatRecord(record);
        return readStimulusLog(log.fileName()) + parseStimulusLog(held);
    }
    int screenId() const { return window->currentScreen() ? window->currentScreen()->windowId : -1; }
    int screenState() const { return window->currentScreen() ? window->currentScreen()->currentState : -1; }

    void click(int id) const
    {
        QMetaObject::invokeMethod(window->rootObject(), "sendBtnClickMessage", Q_ARG(QVariant, id));
    }

    // The start screen's flashing, where its buttons wait for a choice.
    bool reachStartScreen() { return tickUntil([this] { return screenId() == 13 && screenState() == STATE_BLINK; }); }

    // CONTINUE on the start screen, then the level screen with its recording begun, as the
    // EEG's first samples after a level start begin it long before the countdown ends.
    bool startLevel()
    {
        click(GameMainWindowProceed::Continue);
        if (!tickUntil([this] { return window->lastRequestedWindow() == WINDOW_GAME_LEVEL; }))
            return false;
        QElapsedTimer timer;
        timer.start();
        while (screenId() != WINDOW_GAME_LEVEL || window->eegMonitor().recording().isPending()) {
            if (timer.elapsed() > 60000)
                return false;
            QTest::qWait(5);
        }
        return true;
    }

    // The level screen's progress bar in percent, -1 while it is hidden.
    int progress() const
    {
        QObject* root = window->rootObject();
        QObject* bar = root ? root->findChild<QObject*>(QStringLiteral("progress")) : nullptr;
        if (!bar || !bar->property("visible").toBool())
            return -1;
        return qRound(bar->property("value").toDouble() * 100);
    }

    // The text of the screen's message panel, empty while it is hidden.
    QString dialog() const { return panelText("dialog", true); }
    // The start screen's text area.
    QString startText() const { return panelText("textData", false); }
    // The start screen's CONTINUE state (0 normal, 2 disabled).
    int continueState() const
    {
        QObject* root = window->rootObject();
        if (!root)
            return -1;
        for (QObject* child : root->children()) {
            if (child->objectName() == QLatin1String("button")
                && child->property("buttonId").toInt() == GameMainWindowProceed::Continue)
                return child->property("buttonState").toInt();
        }
        return -1;
    }

    std::unique_ptr<MainWindow> window;

private:
    QString panelText(const char* panel, bool onlyShown) const
    {
        QObject* root = window->rootObject();
        auto* item = root ? root->property(panel).value<QObject*>() : nullptr;
        if (!item || (onlyShown && !item->property("visible").toBool()))
            return QString();
        for (QObject* child : item->children()) {
            if (QByteArray(child->metaObject()->className()).startsWith("QQuickText")
                && child->property("visible").toBool())
                return child->property("text").toString();
        }
        return QString();
    }

    qint64 m_Now = 1000000;
};

// The emulated EEG and server with the classifier a UDP peer; only the played stage's row is
// changed from the default scheme when `shortStage` is set.
ProgramConfig udpConfig(quint16 classifierPort)
{
    ProgramConfig config;
    config.m_WebEmulator = 1;
    config.m_EegEmulator = 1;
    config.m_EegDeviceType = 4;
    config.m_ClassificatorIp = QStringLiteral("127.0.0.1");
    config.m_ClassificatorPort = classifierPort;
    config.m_ChatPort = 0;
    config.m_Schemes = {WorkScheme()};
    config.m_CurrentScheme = 0;
    return config;
}

// One target and one pass over the rows and columns with short flashes.
void shortenStage(ProgramConfig& config, int stage)
{
    WorkScheme& scheme = config.m_Schemes.first();
    scheme.m_HideDialogDelay = 1;
    scheme.m_GameShowStimulTime[stage] = 5;
    scheme.m_GameHideStimulTime[stage] = 0;
    scheme.m_GameCalibButtonsCheck[stage] = 1;
    scheme.m_GameCalibCirclesCount[stage] = 1;
}

// A whole row (cells one apart) or a whole column (cells a row apart) of a 4 x 4 matrix.
bool wholeRowOrColumn(const QList<int>& cells)
{
    if (cells.size() != 4)
        return false;
    const bool row = cells.at(0) % 4 == 0 && cells.at(1) - cells.at(0) == 1;
    for (int i = 1; i < 4; ++i) {
        if (cells.at(i) - cells.at(i - 1) != (row ? 1 : 4))
            return false;
    }
    return true;
}

// The events of the code the server received, each as its extra data.
QList<QJsonObject> events(const HttpPeer& peer, const QByteArray& code)
{
    QList<QJsonObject> out;
    for (const HttpPeerRequest& request : peer.requests("/api/event/")) {
        if (request.formValue("event") == code)
            out << QJsonDocument::fromJson(request.formValue("extra_data")).object();
    }
    return out;
}

// Holds the classifier's answer to one request until the test lets it go (or the deadline).
class Gate
{
public:
    void open()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Open = true;
        m_Changed.notify_all();
    }
    void wait()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_Open; });
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Open = false;
};

} // namespace

// Whole levels played through the game's window on the test's ticks and clock, against the
// classifier's loopback peers.
class TestGameLevelPlay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { GameResources::load(); }
    void defaultFirstStageFlashesRowsAndColumnsAndPasses();
    void resultIsStoredAndShownForItsTime_data();
    void resultIsStoredAndShownForItsTime();
    void unansweredResetStopsTheLevelForGood();
    void classifierErrorLimitOverHttpStopsTheLevelUntilASuccess();
};

void TestGameLevelPlay::defaultFirstStageFlashesRowsAndColumnsAndPasses()
{
    TempWorkDir dir;
    std::atomic<int> cl0{-1}, cl1{-1};
    ClassifierPeer classifier;
    QVERIFY(classifier.listen());
    classifier.answerWith([&](const ClassifierRequest& request) {
        if (typeOf(request) == 100)
            return QList<QByteArray>{ClassifierPeer::reply(request.packetNumber, {}, -100)};
        if (typeOf(request) == 200)
            return QList<QByteArray>{ClassifierPeer::reply(request.packetNumber, {}, scores(cl0, cl1))};
        // An epoch's answer names no cell and carries no result: a result in the answer to a late
        // epoch would end the level in place of the answer to its results request.
        return QList<QByteArray>{ClassifierPeer::reply(request.packetNumber, {}, 0)};
    });
    QVERIFY(udpConfig(classifier.port()).Save(QStringLiteral("config.cfg")));

    Player player;
    const GameLevelRecord stage = player.window->levels().at(0);
    cl0 = stage.thrCL0;
    cl1 = stage.thrCL1;
    QVERIFY(player.reachStartScreen());
    QVERIFY(player.startLevel());
    const QString stimulusLog = player.window->stimulusLog().fileName();

    // The progress bar's values as they change, and the bar when each rest begins.
    QList<int> progress, restsAt;
    QString restDialog;
    bool resting = false;
    const bool asked = player.tickUntil([&] {
        const int shown = player.screenId() == WINDOW_GAME_LEVEL ? player.progress() : -1;
        if (shown >= 0 && (progress.isEmpty() || progress.last() != shown))
            progress << shown;
        const LevelRun& run = player.window->levelRun();
        const bool rest = run.state() == LevelRun::Countdown && run.pendingRest() > 0;
        if (rest && !resting)
            restsAt << shown;
        if (rest && restDialog.isEmpty())
            restDialog = player.dialog();
        resting = rest;
        return player.screenId() == WINDOW_GAME_MAIN;
    }, 300000);
    QVERIFY(asked);
    QCOMPARE(progress, (QList<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    QCOMPARE(restsAt, (QList<int>{40, 80}));
    QVERIFY2(restDialog.startsWith(QStringLiteral("ОТДОХНИТЕ! СТАРТ ЧЕРЕЗ ")), qPrintable(restDialog));

    // On the wire: one reset of one epoch of rows, 400 row or column epochs, one request.
    const QList<ClassifierRequest>& requests = classifier.requests();
    QVERIFY(!requests.isEmpty());
    QCOMPARE(typeOf(requests.first()), 100);
    QCOMPARE(requests.first().bytes.size(), 46 + 32 * 1000);
    int resets = 0, epochs = 0, onTarget = 0, asks = 0;
    for (const ClassifierRequest& request : requests) {
        resets += typeOf(request) == 100 ? 1 : 0;
        if (isEpoch(request)) {
            QVERIFY2(asks == 0, "an epoch after the results request");
            ++epochs;
            onTarget += typeOf(request) == 11 ? 1 : 0;
            QVERIFY(wholeRowOrColumn(request.stimulusIds()));
            QCOMPARE(request.bytes.size(), 46 + 32 * 1000);
        }
        asks += typeOf(request) == 200 ? 1 : 0;
    }
    QCOMPARE(resets, 1);
    QCOMPARE(epochs, 400);
    QCOMPARE(onTarget, 100);
    QCOMPARE(asks, 1);
    QCOMPARE(typeOf(requests.last()), 200);

    // The level's stimulus log: the recording start, then each target before its flashes.
    const QList<LogLine> lines = readStimulusLog(stimulusLog);
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.first().type, -1);
    int target = -1, runs = 0, flashes = 0, yes = 0, runFlashes = 0;
    qint64 previous = lines.first().time;
    for (const LogLine& line : lines.mid(1)) {
        QCOMPARE(line.window, -1);
        QVERIFY(line.time >= previous);
        previous = line.time;
        if (line.type == 1) {
            QCOMPARE(line.cells.size(), 1);
            // After a rest the same target is shown again; targets never repeat otherwise.
            if (line.cells.first() != target) {
                QVERIFY(runs == 0 || runFlashes == 40);
                ++runs;
                runFlashes = 0;
                target = line.cells.first();
            }
            continue;
        }
        QCOMPARE(line.type, 2);
        QVERIFY2(target >= 0, "a flash before the first target");
        QVERIFY(wholeRowOrColumn(line.cells));
        QCOMPARE(line.yes, line.cells.contains(target) ? 1 : 0);
        ++flashes;
        ++runFlashes;
        yes += line.yes;
    }
    QCOMPARE(runs, 10);
    QCOMPARE(flashes, 400);
    QCOMPARE(yes, 100);

    // Passed: the next stage is stored and the praise stays five seconds.
    QCOMPARE(player.window->levelIndex(), 1);
    QCOMPARE(dir.read(QStringLiteral("progress.dat")), QByteArray("1"));
    const QString praise = QStringLiteral("Отлично! Теперь возможен переход к следующему уровню тренировки.");
    QCOMPARE(player.dialog(), praise);
    QVERIFY(player.tickUntil([&] { return player.screenState() == STATE_SHOW_INFO_MESSAGE; }));
    const qint64 shownAt = player.now();
    QVERIFY(player.tickUntil([&] { return player.screenState() != STATE_SHOW_INFO_MESSAGE; }));
    // Whole seconds of the clock: more than four, at most five.
    QVERIFY2(player.now() - shownAt > 4000 && player.now() - shownAt <= 5100,
             qPrintable(QString::number(player.now() - shownAt)));
    QVERIFY(player.tickUntil([&] { return player.screenState() == STATE_BLINK; }));
    QVERIFY2(player.startText().endsWith(QStringLiteral("\nПредыдущий результат калибровки: %1/%2")
                                             .arg(stage.thrCL0)
                                             .arg(stage.thrCL1)),
             qPrintable(player.startText()));
}

void TestGameLevelPlay::resultIsStoredAndShownForItsTime_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("below");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("continueState");

    QTest::newRow("stage 1, one below") << 0 << 1 << QByteArray("0")
                                        << QStringLiteral("Необходимо потренироваться еще.") << 20 << 0;
    QTest::newRow("stage 5 passed") << 4 << 0 << QByteArray("5")
                                    << QStringLiteral("Отлично! Теперь можно приступить к настоящей калибровке!") << 5
                                    << 2;
}

void TestGameLevelPlay::resultIsStoredAndShownForItsTime()
{
    QFETCH(int, stage);
    QFETCH(int, below);
    QFETCH(QByteArray, stored);
    QFETCH(QString, message);
    QFETCH(int, seconds);
    QFETCH(int, continueState);

    TempWorkDir dir;
    QVERIFY(dir.write(QStringLiteral("progress.dat"), QByteArray::number(stage)));
    std::atomic<int> cl0{-1}, cl1{-1};
    ClassifierPeer classifier;
    QVERIFY(classifier.listen());
    classifier.answerWith([&](const ClassifierRequest& request) {
        if (typeOf(request) == 100)
            return QList<QByteArray>{ClassifierPeer::reply(request.packetNumber, {}, -100)};
        if (typeOf(request) == 200)
            return QList<QByteArray>{ClassifierPeer::reply(request.packetNumber, {}, scores(cl0, cl1))};
        return QList<QByteArray>{};
    });
    ProgramConfig config = udpConfig(classifier.port());
    shortenStage(config, stage);
    QVERIFY(config.Save(QStringLiteral("config.cfg")));

    Player player;
    const GameLevelRecord record = player.window->levels().at(stage);
    cl0 = record.thrCL0;
    cl1 = record.thrCL1 - below;
    QVERIFY(player.reachStartScreen());
    QVERIFY(player.startLevel());
    QVERIFY(player.tickUntil([&] { return player.screenId() == WINDOW_GAME_MAIN; }));
    QCOMPARE(dir.read(QStringLiteral("progress.dat")), stored);
    QVERIFY2(player.dialog().startsWith(message), qPrintable(player.dialog()));

    // While the message stays only EXIT would be taken.
    QVERIFY(player.tickUntil([&] { return player.screenState() == STATE_SHOW_INFO_MESSAGE; }));
    const qint64 shownAt = player.now();
    QCOMPARE(player.window->currentScreen()->infoText.left(message.size()), message);
    for (int id : {int(GameMainWindowProceed::Continue), int(GameMainWindowProceed::StartOver)}) {
        const int requested = player.window->currentScreen()->requestedState;
        const int selected = player.window->currentScreen()->selectedId;
        player.click(id);
        QCOMPARE(player.window->currentScreen()->requestedState, requested);
        QCOMPARE(player.window->currentScreen()->selectedId, selected);
    }
    QVERIFY(player.tickUntil([&] { return player.screenState() != STATE_SHOW_INFO_MESSAGE; }));
    const qint64 shownFor = player.now() - shownAt;
    QVERIFY2(shownFor > (seconds - 1) * 1000 && shownFor <= seconds * 1000 + 100, qPrintable(QString::number(shownFor)));
    QVERIFY(player.tickUntil([&] { return player.screenState() == STATE_BLINK; }));
    QCOMPARE(player.window->lastRequestedWindow(), int(WINDOW_GAME_MAIN));

    // The start screen then offers what the stage reached allows, with the scores.
    QCOMPARE(player.continueState(), continueState);
    QVERIFY2(player.startText().endsWith(
                 QStringLiteral("\nПредыдущий результат калибровки: %1/%2").arg(int(cl0)).arg(int(cl1))),
             qPrintable(player.startText()));
    player.click(GameMainWindowProceed::Continue);
    const bool taken = player.window->currentScreen()->requestedState == STATE_SHOW_SELECT;
    QCOMPARE(taken, continueState == 0);
    player.window.reset();
    QCOMPARE(dir.read(QStringLiteral("progress.dat")), stored);
}

void TestGameLevelPlay::unansweredResetStopsTheLevelForGood()
{
    TempWorkDir dir;
    ClassifierPeer classifier;
    QVERIFY(classifier.listen());
    classifier.answerNothing();
    ProgramConfig config = udpConfig(classifier.port());
    shortenStage(config, 0);
    QVERIFY(config.Save(QStringLiteral("config.cfg")));

    Player player;
    QVERIFY(player.reachStartScreen());
    QVERIFY(player.startLevel());
    const QString stopped = QStringLiteral("Не получен ответ классификатора!");
    QVERIFY(player.tickUntil([&] { return player.window->levelRun().state() == LevelRun::Message; }));
    QCOMPARE(player.window->levelRun().message(), stopped);
    player.tick();
    QCOMPARE(player.dialog(), stopped);
    // Only the reset went out (the link repeats it while it waits for its answer).
    QVERIFY(!classifier.requests().isEmpty());
    const ClassifierRequest reset = classifier.requests().first();
    for (const ClassifierRequest& request : classifier.requests()) {
        QCOMPARE(typeOf(request), 100);
        QCOMPARE(request.packetNumber, reset.packetNumber);
    }
    QCOMPARE(player.window->currentScreen()->pendingEpochs.size(), 0);

    // A late answer does not start the flashing.
    QVERIFY(classifier.sendToLink(ClassifierPeer::reply(reset.packetNumber, {}, -100)));
    const qint64 until = player.now() + 5000;
    QVERIFY(player.tickUntil([&] { return player.now() >= until; }));
    QCOMPARE(player.window->levelRun().state(), LevelRun::Message);
    QCOMPARE(player.dialog(), stopped);
    for (const ClassifierRequest& request : classifier.requests())
        QCOMPARE(typeOf(request), 100);
    QCOMPARE(player.window->currentScreen()->pendingEpochs.size(), 0);
    QCOMPARE(player.screenId(), int(WINDOW_GAME_LEVEL));
}

void TestGameLevelPlay::classifierErrorLimitOverHttpStopsTheLevelUntilASuccess()
{
    // The fiftieth error and the first success are held back, so the test sees the level stop
    // between them.
    Gate fiftieth, fiftyFirst;
    std::atomic<int> blocks{0};
    TempWorkDir dir;
    HttpPeer server;
    QVERIFY(server.start());
    server.replyJson("GET", "/api/check_online", "{\"status\":\"OK\"}");
    server.replyJson("POST", "/api/login/", "{\"status\":\"OK\",\"token\":\"tok-1\",\"user_id\":7}");
    server.replyJson("POST", "/api/get_user_info/", "{\"status\":\"OK\",\"data\":{\"user_id\":7}}");
    server.replyJson("POST", "/api/event/", "{\"status\":\"OK\"}");
    HttpClassifierPeer classifier(server);
    classifier.answerWith([&](const ClassifierRequest& request) {
        HttpPeerReply reply;
        reply.body = "{\"status\":\"OK\"}";
        if (!isEpoch(request))
            return reply;
        const int number = ++blocks;
        if (number == 50)
            fiftieth.wait();
        if (number == 51)
            fiftyFirst.wait();
        if (number <= 50) {
            reply.status = 400;
            reply.body = "{\"status\":\"error\",\"error\":\"no model\"}";
        }
        return reply;
    });
    // Whatever fails below, the held answers go before the server stops.
    struct OpenOnExit
    {
        Gate& a;
        Gate& b;
        ~OpenOnExit()
        {
            a.open();
            b.open();
        }
    } openOnExit{fiftieth, fiftyFirst};
    QVERIFY(dir.write(QStringLiteral("used_classificator.txt"), classifier.url().toUtf8()));

    ProgramConfig config = udpConfig(9);
    config.m_WebEmulator = 0;
    config.m_UseHTTP = 1;
    config.m_WebServerAddress = server.url();
    WorkScheme& scheme = config.m_Schemes.first();
    scheme.m_HideDialogDelay = 1;
    scheme.m_GameShowStimulTime[0] = 5;
    scheme.m_GameHideStimulTime[0] = 0;
    scheme.m_GameCalibButtonsCheck[0] = 1;
    scheme.m_GameCalibCirclesCount[0] = 50;
    QVERIFY(config.Save(QStringLiteral("config.cfg")));

    std::atomic<int> resetAnswers{0};
    Player player;
    QVERIFY(player.reachStartScreen());
    QVERIFY(player.window->isOnline());
    // The reset's answer comes from the server client's pool thread in real time, while the
    // test's clock runs as fast as the ticks do: the countdown must not run out before it is in.
    QObject::connect(&player.window->webService(), &WebService::classificatonOk, [&resetAnswers] { ++resetAnswers; });
    QVERIFY(player.startLevel());
    QVERIFY(QTest::qWaitFor([&] { return resetAnswers > 0; }, 20000));
    // The window's own slot was queued before the count went up.
    QCoreApplication::processEvents();
    // Flashes go on until the fiftieth epoch waits for its answer and one more has flashed
    // and gone to the server client's queue behind it.
    QVERIFY(player.tickUntil([&] { return blocks >= 50 && player.window->classifierErrors() == 49; }));
    const int markers = player.markers().size();
    QVERIFY(player.tickUntil([&] {
        return player.markers().size() > markers && player.window->currentScreen()->pendingEpochs.isEmpty();
    }));
    QCOMPARE(player.window->levelRun().state(), LevelRun::Flashing);

    fiftieth.open();
    QVERIFY(player.tickUntil([&] { return player.window->levelRun().state() == LevelRun::Message; }));
    QCOMPARE(player.window->classifierErrors(), 50);
    QCOMPARE(player.window->levelRun().message(), QStringLiteral("Отсутствует связь с сервером!"));
    player.tick();
    QCOMPARE(player.dialog(), QStringLiteral("Отсутствует связь с сервером!"));

    // The held epoch now succeeds: the current target is shown again and the level goes on.
    fiftyFirst.open();
    QVERIFY(player.tickUntil([&] { return player.window->levelRun().state() != LevelRun::Message; }));
    QCOMPARE(player.window->levelRun().state(), LevelRun::ShowTarget);
    QCOMPARE(player.window->classifierErrors(), 0);
    player.tick();
    QCOMPARE(player.dialog(), QString());
    // Its flashes go on; the one target of the level is not registered again, as none remains
    // after it.
    QVERIFY(!player.window->levelRun().hasTargetsLeft());
    const int resumed = player.markers().size();
    QVERIFY2(player.tickUntil([&] {
        return player.window->levelRun().state() == LevelRun::Flashing && player.markers().size() > resumed + 1;
    }), qPrintable(QStringLiteral("state %1, markers %2 after %3, screen state %4, dialog '%5'")
                       .arg(int(player.window->levelRun().state())).arg(player.markers().size())
                       .arg(resumed).arg(player.screenState()).arg(player.dialog())));
    for (const LogLine& line : player.markers().mid(resumed))
        QCOMPARE(line.type, int(StimulusLogRecord::LabelledFlash));
    // The limit was reported once, behind the held epoch in the server client's queue.
    QTRY_COMPARE_WITH_TIMEOUT(events(server, "1004").size(), 1, 20000);
    QCOMPARE(events(server, "1004").first().value(QStringLiteral("packets_lost")).toInt(), 50);
}

QTEST_MAIN(TestGameLevelPlay)
#include "tst_gamelevelplay.moc"
