/*
 * Runs a whole first stage through MainWindow against a ClassifierPeer on loopback, in a temporary
 * working directory, and checks the requests it sends and how it judges the scores. The peer's
 * answer lambda is the level's other half: it acknowledges the reset, packs cl0 and cl1 into the
 * result code of the results request, and gives epochs an empty answer. The first test moves from
 * the blink state through screen 14 back to screen 13, then reads the level index, the progress
 * file and the info message. The second test drives the classifier error counter through its slots
 * and counts the 1004 events that reach an HttpPeer.
 */
#include "game/GameProgress.h"
#include "game/MainWindow.h"
#include "resources/game/GameResources.h"
#include "support/ClassifierPeer.h"
#include "support/HttpPeer.h"
#include "support/TempWorkDir.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <memory>

namespace {

// A short first stage on the emulated server and EEG, with the classifier a UDP peer: one
// target, one pass of rows and columns, short flashes.
ProgramConfig shortLevelConfig(quint16 classifierPort)
{
    ProgramConfig config;
    config.m_WebEmulator = 1;
    config.m_EegEmulator = 1;
    config.m_EegDeviceType = 4;
    config.m_Language = 1;
    config.m_ClassificatorIp = QStringLiteral("127.0.0.1");
    config.m_ClassificatorPort = classifierPort;
    config.m_ChatPort = 0;
    WorkScheme scheme;
    scheme.m_HideDialogDelay = 1;
    // One flash of 5 with no pause and one circle keep the level short; the thresholds 50 and 20
    // are the boundary that the data rows probe.
    scheme.m_GameShowStimulTime[0] = 5;
    scheme.m_GameHideStimulTime[0] = 0;
    scheme.m_GameCalibButtonsCheck[0] = 1;
    scheme.m_GameCalibCirclesCount[0] = 1;
    scheme.m_GameCL0[0] = 50;
    scheme.m_GameCL1[0] = 20;
    config.m_Schemes = {scheme};
    config.m_CurrentScheme = 0;
    return config;
}

int typeOf(const ClassifierRequest& request)
{
    // Only the low byte names the request; for example, a typeWord of 0x010B gives 11.
    return request.typeWord & 0xFF;
}

// The events of the code the peer received, each as its extra data.
QList<QJsonObject> events(const HttpPeer& peer, const QByteArray& code)
{
    QList<QJsonObject> out;
    // Keeps only /api/event/ posts whose "event" field equals code; extra_data that is not a JSON
    // object becomes an empty object.
    for (const HttpPeerRequest& request : peer.requests("/api/event/")) {
        if (request.formValue("event") == code)
            out << QJsonDocument::fromJson(request.formValue("extra_data")).object();
    }
    return out;
}

QString progressFile()
{
    // Resolves GameProgress::FileName against the current directory, where the test expects the
    // window to write it.
    return QDir::current().filePath(QString::fromLatin1(GameProgress::FileName));
}

} // namespace

// A whole first stage through the game's window: the reset, the flashes as epochs, the results
// request and the judgement of the scores.
class TestGameLevelResults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { GameResources::load(); }
    void levelIsJudgedAgainstItsThresholds_data();
    void levelIsJudgedAgainstItsThresholds();
    void classifierErrorLimitIsReportedOnceAndSuccessClearsIt();
};

void TestGameLevelResults::levelIsJudgedAgainstItsThresholds_data()
{
    QTest::addColumn<int>("cl0");
    QTest::addColumn<int>("cl1");
    QTest::addColumn<bool>("passed");
    // The thresholds themselves pass and one point below fails, so each score must be at least its
    // threshold.
    QTest::newRow("at the thresholds") << 50 << 20 << true;
    QTest::newRow("one below") << 50 << 19 << false;
}

void TestGameLevelResults::levelIsJudgedAgainstItsThresholds()
{
    QFETCH(int, cl0);
    QFETCH(int, cl1);
    QFETCH(bool, passed);

    TempWorkDir dir;
    ClassifierPeer classifier;
    QVERIFY(classifier.listen());
    classifier.answerWith([cl0, cl1](const ClassifierRequest& request) {
        if (typeOf(request) == 100)
            return QList<QByteArray>{ClassifierPeer::reply(request.packetNumber, {}, -100)};
        if (typeOf(request) == 200)
            return QList<QByteArray>{ClassifierPeer::reply(request.packetNumber, {}, qint16(-(200 + 100 * cl0 + cl1)))};
        // An epoch's answer names no cell and carries no result: a result in the answer to a late
        // epoch would end the level in place of the answer to its results request.
        return QList<QByteArray>{ClassifierPeer::reply(request.packetNumber, {}, 0)};
    });
    QVERIFY(shortLevelConfig(classifier.port()).Save(QStringLiteral("config.cfg")));

    GameWindowSetup setup;
    setup.arguments = QStringList{QStringLiteral("/opt/sennovara/SennovaraGame"), QStringLiteral("-debugtab")};
    setup.muteSounds = true;
    auto window = std::make_unique<MainWindow>(setup);
    QTRY_VERIFY_WITH_TIMEOUT(window->currentScreen() && window->currentScreen()->currentState == STATE_BLINK, 20000);

    // A result nobody asked for is dropped.
    QVERIFY(QMetaObject::invokeMethod(window.get(), "onCalibrationEnd", Q_ARG(int, 99), Q_ARG(int, 99)));
    // No results request has been sent yet, so the unasked result leaves the level index at 0.
    QCOMPARE(window->levelIndex(), 0);

    // Pressing button 0 on the QML root starts the level; 14 is the windowId of the level screen.
    QVERIFY(QMetaObject::invokeMethod(window->rootObject(), "sendBtnClickMessage", Q_ARG(QVariant, 0)));
    QTRY_COMPARE_WITH_TIMEOUT(window->currentScreen() ? window->currentScreen()->windowId : -1, 14, 20000);

    // The reset: 46 bytes and one epoch of 32-byte rows.
    QTRY_VERIFY_WITH_TIMEOUT(!classifier.requests().isEmpty(), 20000);
    // The reset must come first, before any epoch.
    const ClassifierRequest reset = classifier.requests().first();
    QCOMPARE(typeOf(reset), 100);
    // That is 32046 bytes in all.
    QCOMPARE(reset.bytes.size(), 46 + 32 * 1000);

    // The window returns to screen 13 only after the results answer, which can take up to 60 s.
    QTRY_COMPARE_WITH_TIMEOUT(window->currentScreen() ? window->currentScreen()->windowId : -1, 13, 60000);
    int epochs = 0, onTarget = 0, requests = 0;
    for (const ClassifierRequest& request : classifier.requests()) {
        // Types 10 and 11 are epochs, and 11 marks those holding the target; one pass of 4 rows
        // and 4 columns gives 8 epochs, with 2 (its row and its column) on target.
        if (typeOf(request) == 10 || typeOf(request) == 11) {
            ++epochs;
            onTarget += typeOf(request) == 11 ? 1 : 0;
            QCOMPARE(request.stimulusIds().size(), 4);
        }
        requests += typeOf(request) == 200 ? 1 : 0;
    }
    QCOMPARE(epochs, 8);
    QCOMPARE(onTarget, 2);
    // Exactly one results request closes the pass.
    QCOMPARE(requests, 1);

    QFile file(progressFile());
    if (passed) {
        QCOMPARE(window->levelIndex(), 1);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The stored progress is the next level index, compared after whitespace is trimmed.
        QCOMPARE(file.readAll().trimmed(), QByteArray("1"));
        QTRY_VERIFY_WITH_TIMEOUT(window->currentScreen()->currentState == STATE_SHOW_INFO_MESSAGE, 20000);
        QCOMPARE(window->currentScreen()->infoText,
                 QStringLiteral("Отлично! Теперь возможен переход к следующему уровню тренировки."));
    } else {
        QCOMPARE(window->levelIndex(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(window->currentScreen()->currentState == STATE_SHOW_INFO_MESSAGE, 20000);
        QVERIFY(window->currentScreen()->infoText.startsWith(QStringLiteral("Необходимо потренироваться еще.")));
        // Meanwhile CONTINUE is refused.
        QVERIFY(!window->currentScreen()->acceptPrediction(0));
    }
    // A second answer changes nothing.
    QVERIFY(QMetaObject::invokeMethod(window.get(), "onCalibrationEnd", Q_ARG(int, 99), Q_ARG(int, 99)));
    // A late answer, passed or not, moves the level index no further.
    QCOMPARE(window->levelIndex(), passed ? 1 : 0);
}

void TestGameLevelResults::classifierErrorLimitIsReportedOnceAndSuccessClearsIt()
{
    TempWorkDir dir;
    HttpPeer server;
    QVERIFY(server.start());
    server.replyJson("GET", "/api/check_online", "{\"status\":\"OK\"}");
    server.replyJson("POST", "/api/login/", "{\"status\":\"OK\",\"token\":\"tok-1\",\"user_id\":7}");
    server.replyJson("POST", "/api/get_user_info/", "{\"status\":\"OK\",\"data\":{\"user_id\":7}}");
    server.replyJson("POST", "/api/event/", "{\"status\":\"OK\"}");
    // No peer listens on port 9; errors and successes are injected through the window's slots.
    ProgramConfig config = shortLevelConfig(9);
    config.m_WebEmulator = 0;
    config.m_UseHTTP = 1;
    config.m_WebServerAddress = server.url();
    QVERIFY(config.Save(QStringLiteral("config.cfg")));
    GameWindowSetup setup;
    setup.arguments = QStringList{QStringLiteral("/opt/sennovara/SennovaraGame"), QStringLiteral("-debugtab")};
    setup.muteSounds = true;
    auto window = std::make_unique<MainWindow>(setup);
    // Being online means the login against the HttpPeer has completed.
    QTRY_VERIFY_WITH_TIMEOUT(window->isOnline(), 20000);
    QCOMPARE(window->link(), LevelRunHost::Link::Ok);

    // Ten errors past the limit still produce only one 1004 event.
    for (int i = 0; i < MainWindow::ClassifierErrorLimit + 10; ++i)
        QVERIFY(QMetaObject::invokeMethod(window.get(), "onClassificatorError"));
    QCOMPARE(window->link(), LevelRunHost::Link::NoServer);
    QTRY_COMPARE_WITH_TIMEOUT(events(server, "1004").size(), 1, 20000);
    // packets_lost carries the count at the moment the limit was reached, not the final count.
    QCOMPARE(events(server, "1004").first().value(QStringLiteral("packets_lost")).toInt(),
             MainWindow::ClassifierErrorLimit);

    // A single success sets the counter back to 0 and restores the link.
    QVERIFY(QMetaObject::invokeMethod(window.get(), "onClassificatorSuccess"));
    QCOMPARE(window->classifierErrors(), 0);
    QCOMPARE(window->link(), LevelRunHost::Link::Ok);
    // A second limit is reported again.
    for (int i = 0; i < MainWindow::ClassifierErrorLimit; ++i)
        QVERIFY(QMetaObject::invokeMethod(window.get(), "onClassificatorError"));
    // After the reset, reaching the limit again reports a second event.
    QTRY_COMPARE_WITH_TIMEOUT(events(server, "1004").size(), 2, 20000);
}

QTEST_MAIN(TestGameLevelResults)
#include "tst_gamelevelresults.moc"
