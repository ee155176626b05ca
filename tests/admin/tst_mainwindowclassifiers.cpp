/*
 * Checks how the console handles classifiers. It reads the list from the server, sends each
 * classifier a timed series of test frames, picks the fastest one that answers, and writes the
 * calibration files. Most tests start a local HttpPeer that serves the console's endpoints. They
 * build a MainWindow from a config written into a TempWorkDir, call PingClassificators, then
 * inspect classificatorList, currentClassificatorRow and the files left behind. TimedClassifier
 * gives a classifier a peer of its own with delayed answers, and an InFlight shared between
 * several of them records how many frames were held at once.
 */
#include "ConsoleTestKit.h"

#include "admin/settings/CContextMenuAction.h"
#include "support/HttpClassifierPeer.h"
#include "support/TempWorkDir.h"

#include <QtTest>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

using namespace ConsoleTestKit;

namespace {

std::unique_ptr<MainWindow> makeWindow(const HttpPeer& server, int eegType = EegDeviceType::Tarn, int useHttp = 1,
                                       int defaultPort = 80)
{
    ProgramConfig config = localConfig();
    config.m_WebServerAddress = server.url();
    config.m_EegDeviceType = eegType;
    config.m_UseHTTP = useHttp;
    if (!writeConfig(config))
        return nullptr;
    ConsoleSetup setup;
    setup.arguments = QStringList{QStringLiteral("SennovaraAdmin")};
    setup.defaultClassifierPort = defaultPort;
    return std::make_unique<MainWindow>(setup);
}

// How many test frames, on any of the classifiers that share it, were being answered at once.
struct InFlight
{
    // Guards both counters, since the answer callbacks of every classifier sharing this object
    // update them, each while it sleeps out its own delay.
    std::mutex mutex;
    // Frames taken but not yet answered; it returns to 0 once every answer is built.
    int now = 0;
    // Highest value `now` has reached; 2 or more means two frames were held at the same moment.
    int most = 0;
};

// A classifier on a peer of its own that answers each test frame after the next of the given
// delays (the last one repeats), counting the frames it holds in `inFlight`.
struct TimedClassifier
{
    // The default argument gives each classifier an InFlight of its own unless the test passes a
    // shared one. The peer is started here, and `started` records whether that worked.
    explicit TimedClassifier(const QList<int>& delaysMs, std::shared_ptr<InFlight> inFlight = std::make_shared<InFlight>())
        : classifier(peer)
        , delays(delaysMs)
    {
        started = peer.start();
        // The counter lives behind a shared pointer so that every call of the copied callback
        // advances the same index.
        auto next = std::make_shared<int>(0);
        const QList<int> list = delays;
        classifier.answerWith([next, list, inFlight](const ClassifierRequest&) {
            // The index stops at the last delay. With {100, 600}: call 0 waits 100 ms, call 1
            // waits 600 ms, and call 2 takes qMin(2, 1) = 1, so 600 ms again.
            const int delayMs = list.at(qMin((*next)++, list.size() - 1));
            {
                std::lock_guard<std::mutex> lock(inFlight->mutex);
                // Counted before the sleep, so `most` sees frames whose waits overlap.
                inFlight->most = qMax(inFlight->most, ++inFlight->now);
            }
            // Held here rather than by the peer, so that the count spans the whole wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            // The count drops only after the full delay, and under the lock, so `now` and `most`
            // stay consistent across threads.
            std::lock_guard<std::mutex> lock(inFlight->mutex);
            --inFlight->now;
            HttpPeerReply reply;
            reply.body = "{\"status\":\"OK\"}";
            return reply;
        });
    }
    // Declared before `classifier`, so the peer already exists when the initialiser list hands it
    // to the HttpClassifierPeer.
    HttpPeer peer;
    HttpClassifierPeer classifier;
    QList<int> delays;
    bool started = false;
};

// A list item with only its average set, enough for ChooseClassificator, which looks at no other
// timing.
ClassificatorListItem timed(int average)
{
    ClassificatorListItem item(1, QStringLiteral("http://x"), QStringLiteral("x"));
    item.pingAverage = average;
    return item;
}

} // namespace

// Each slot ending in _data supplies the rows for the slot of the same name without the suffix.
class TestMainWindowClassifiers : public QObject
{
    Q_OBJECT

private slots:
    void readsTheServersList_data();
    void readsTheServersList();
    void sendsTheTestFrame_data();
    void sendsTheTestFrame();
    void timesEachClassifier_data();
    void timesEachClassifier();
    void choosesTheFastestEarlierOnTies_data();
    void choosesTheFastestEarlierOnTies();
    void testsRunSideBySide();
    void secondUnforcedPingSendsNothing();
    void noClassifierAnsweringFallsBackToTheDefault();
    void usedClassifierFileFollowsTheCalibration_data();
    void usedClassifierFileFollowsTheCalibration();
    void unwritableFilesAreLogged();
    void contextMenuActionChoosesTheRow();
};

void TestMainWindowClassifiers::readsTheServersList_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<QStringList>("descriptions");
    QTest::newRow("two") << QByteArray("{\"status\":\"OK\",\"results\":[{\"id\":5,\"url\":\"http://127.0.0.1:1/a\","
                                       "\"description\":\"A\"},{\"id\":6,\"url\":\"http://127.0.0.1:1/b\","
                                       "\"description\":\"B\"}]}")
                         << QStringList{QStringLiteral("http://127.0.0.1:1/a"), QStringLiteral("http://127.0.0.1:1/b")}
                         << QStringList{QStringLiteral("A"), QStringLiteral("B")};
    // Of the five results, only the element with id 7 survives. The others have no url, have no
    // description, carry the id as the string "6", or aren't objects at all.
    QTest::newRow("incomplete elements skipped")
        << QByteArray("{\"status\":\"OK\",\"results\":[{\"id\":5,\"description\":\"A\"},{\"id\":\"6\",\"url\":\"u\","
                      "\"description\":\"B\"},{\"id\":7,\"url\":\"http://127.0.0.1:1/c\",\"description\":\"C\"},"
                      "{\"id\":8,\"url\":\"http://127.0.0.1:1/d\"},3]}")
        << QStringList{QStringLiteral("http://127.0.0.1:1/c")} << QStringList{QStringLiteral("C")};
    QTest::newRow("no results: default") << QByteArray("{\"status\":\"OK\"}")
                                         << QStringList{QStringLiteral("http://127.0.0.1")}
                                         << QStringList{QStringLiteral("default")};
    QTest::newRow("all invalid: default")
        << QByteArray("{\"status\":\"OK\",\"results\":[{\"url\":\"u\"},null]}")
        << QStringList{QStringLiteral("http://127.0.0.1")} << QStringList{QStringLiteral("default")};
    QTest::newRow("not json: default") << QByteArray("<html>")
                                       << QStringList{QStringLiteral("http://127.0.0.1")}
                                       << QStringList{QStringLiteral("default")};
}

void TestMainWindowClassifiers::readsTheServersList()
{
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, urls);
    QFETCH(QStringList, descriptions);
    TempWorkDir dir;
    HttpPeer server;
    QVERIFY(server.start());
    serveConsole(server, reply);
    auto window = makeWindow(server);
    QVERIFY(window);
    // PingClassificators returns 0 here even when the list falls back to the default entry.
    QCOMPARE(window->PingClassificators(false), 0);
    QStringList gotUrls;
    QStringList gotDescriptions;
    for (const ClassificatorListItem& item : window->classificatorList()) {
        gotUrls << item.url;
        gotDescriptions << item.description;
        // New entries start uncalibrated, with both figures at -1.
        QCOMPARE(item.cl0, -1);
        QCOMPARE(item.cl1, -1);
    }
    QCOMPARE(gotUrls, urls);
    QCOMPARE(gotDescriptions, descriptions);
    // The default entry has id 0, unlike any entry read from the server.
    if (descriptions.first() == QLatin1String("default"))
        QCOMPARE(window->classificatorList().first().id, qint64(0));
    // The list is fetched exactly once per ping.
    QCOMPARE(server.count("/api/check_online"), 1);
}

void TestMainWindowClassifiers::sendsTheTestFrame_data()
{
    QTest::addColumn<int>("eegType");
    QTest::addColumn<int>("rows");
    // The network headset's frame carries 1000 rows; the serial headset's and the amplifier's
    // carry 2000.
    QTest::newRow("network headset") << int(EegDeviceType::Tarn) << 1000;
    QTest::newRow("serial headset") << int(EegDeviceType::Kovrelina) << 2000;
    QTest::newRow("amplifier") << int(EegDeviceType::QZD52) << 2000;
}

void TestMainWindowClassifiers::sendsTheTestFrame()
{
    QFETCH(int, eegType);
    QFETCH(int, rows);
    TempWorkDir dir;
    HttpPeer server;
    QVERIFY(server.start());
    HttpClassifierPeer classifier(server);
    serveConsole(server, classifierList({classifier.url()}));
    auto window = makeWindow(server, eegType);
    QVERIFY(window);
    QCOMPARE(window->PingClassificators(false), 0);
    const QList<HttpClassifierRequest> requests = classifier.requests();
    // Each classifier gets five frames, as in the "five answers" timing row.
    QCOMPARE(requests.size(), 5);
    // Expected frame layout: 4 zero bytes, 40 bytes of 0xFF, two fixed bytes, then 32 zero bytes
    // per row. For 1000 rows that is 46 + 32000 = 32046 bytes.
    QByteArray expected(4, '\0');
    expected += QByteArray(40, '\xFF');
    expected += QByteArray("\x64\x00", 2);
    expected += QByteArray(rows * 32, '\0');
    for (const HttpClassifierRequest& request : requests) {
        QCOMPARE(request.data.size(), expected.size());
        QVERIFY(request.data == expected);
        // Not logged in: the user id of a new client.
        QCOMPARE(request.http.queryValue("token"), QByteArray("-1"));
    }
    // A classifier that answers every frame is chosen as row 0.
    QCOMPARE(window->currentClassificatorRow(), 0);
}

void TestMainWindowClassifiers::timesEachClassifier_data()
{
    QTest::addColumn<QList<int>>("delays");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("averageFrom");
    QTest::addColumn<int>("averageTo");
    QTest::addColumn<int>("minimumFrom");
    QTest::addColumn<int>("maximumFrom");
    // Times on the wire carry some overhead beyond the classifier's delay.
    QTest::newRow("five answers") << QList<int>{100, 200, 300, 100, 200} << 5 << 180 << 450 << 100 << 300;
    // The second answer comes after 600 ms, past the 500 ms cut, so only two frames go out and the
    // average is negative, somewhere between -1000 and -600.
    QTest::newRow("cut at 500 ms") << QList<int>{100, 600} << 2 << -1000 << -600 << 100 << 600;
    // A classifier silent for 1500 ms gets one frame, and its average, minimum and maximum all
    // stay -1.
    QTest::newRow("never") << QList<int>{1500} << 1 << -1 << -1 << -1 << -1;
}

void TestMainWindowClassifiers::timesEachClassifier()
{
    QFETCH(QList<int>, delays);
    QFETCH(int, requests);
    QFETCH(int, averageFrom);
    QFETCH(int, averageTo);
    QFETCH(int, minimumFrom);
    QFETCH(int, maximumFrom);
    TempWorkDir dir;
    TimedClassifier classifier(delays);
    QVERIFY(classifier.started);
    HttpPeer server;
    QVERIFY(server.start());
    serveConsole(server, classifierList({classifier.classifier.url()}));
    auto window = makeWindow(server);
    QVERIFY(window);
    QCOMPARE(window->PingClassificators(false), 0);
    QCOMPARE(classifier.classifier.count(), requests);
    const ClassificatorListItem& item = window->classificatorList().first();
    // The ranges are wide because load on the machine stretches the times on the wire.
    QVERIFY2(item.pingAverage >= averageFrom && item.pingAverage <= averageTo, qPrintable(QString::number(item.pingAverage)));
    QVERIFY2(item.pingMin >= minimumFrom, qPrintable(QString::number(item.pingMin)));
    QVERIFY2(item.pingMax >= maximumFrom, qPrintable(QString::number(item.pingMax)));
    // Minimum and maximum are compared only when the classifier answered at all.
    if (minimumFrom >= 0)
        QVERIFY(item.pingMin <= item.pingMax);
    // A non-negative average makes the classifier row 0; a negative one leaves no row chosen (-1).
    QCOMPARE(window->currentClassificatorRow(), averageFrom >= 0 ? 0 : -1);
}

void TestMainWindowClassifiers::choosesTheFastestEarlierOnTies_data()
{
    QTest::addColumn<QList<int>>("averages");
    QTest::addColumn<int>("row");
    // The smallest non-negative average wins: {300, 100, 200} gives row 1.
    QTest::newRow("fastest") << QList<int>{300, 100, 200} << 1;
    // {300, 120, 120}: the tie at 120 goes to the earlier row, 1.
    QTest::newRow("tie: the earlier") << QList<int>{300, 120, 120} << 1;
    QTest::newRow("zero is an answer") << QList<int>{5, 0} << 1;
    // {-700, -1, 499}: both negative entries are skipped, so 499 in row 2 wins even though it is
    // close to the 500 ms cut.
    QTest::newRow("too slow and silent are skipped") << QList<int>{-700, -1, 499} << 2;
    // With no non-negative average, and also for an empty list, the result is -1.
    QTest::newRow("none") << QList<int>{-1, -600} << -1;
    QTest::newRow("empty") << QList<int>{} << -1;
}

void TestMainWindowClassifiers::choosesTheFastestEarlierOnTies()
{
    QFETCH(QList<int>, averages);
    QFETCH(int, row);
    QVector<ClassificatorListItem> list;
    for (int average : averages)
        list << timed(average);
    // ChooseClassificator is static, so a plain list tests it without a window.
    QCOMPARE(MainWindow::ChooseClassificator(list), row);
}

void TestMainWindowClassifiers::testsRunSideBySide()
{
    TempWorkDir dir;
    auto inFlight = std::make_shared<InFlight>();
    // All three share one InFlight, so frames held by different classifiers count toward the same
    // peak.
    TimedClassifier slow({300}, inFlight);
    TimedClassifier tooSlow({700}, inFlight);
    TimedClassifier fast({100}, inFlight);
    QVERIFY(slow.started && tooSlow.started && fast.started);
    HttpPeer server;
    QVERIFY(server.start());
    serveConsole(server, classifierList({slow.classifier.url(), tooSlow.classifier.url(), fast.classifier.url()}));
    auto window = makeWindow(server);
    QVERIFY(window);
    QCOMPARE(window->PingClassificators(false), 0);
    // Side by side, a classifier is asked while another still holds its frame; in turn, never.
    // (Counted rather than timed: a loaded machine stretches every answer.)
    QVERIFY2(inFlight->most >= 2, qPrintable(QString::number(inFlight->most)));
    // Back at 0: PingClassificators returns only after every held frame has been answered.
    QCOMPARE(inFlight->now, 0);
    // The 100 ms classifier, third in the list, wins.
    QCOMPARE(window->currentClassificatorRow(), 2);
    // The 700 ms classifier is past the cut and ends up with an average of -700 or lower.
    QVERIFY(window->classificatorList().at(1).pingAverage <= -700);
    // The calibration URL follows the chosen row.
    QCOMPARE(window->CalibrationClassifierUrl(), fast.classifier.url());
}

void TestMainWindowClassifiers::secondUnforcedPingSendsNothing()
{
    TempWorkDir dir;
    HttpPeer server;
    QVERIFY(server.start());
    HttpClassifierPeer classifier(server);
    serveConsole(server, classifierList({classifier.url()}));
    auto window = makeWindow(server);
    QVERIFY(window);
    QCOMPARE(window->PingClassificators(false), 0);
    // Only requests made after the first ping are counted from here on.
    server.clearRequests();
    QCOMPARE(window->PingClassificators(false), 0);
    // A second unforced ping reuses the earlier results and sends nothing, not even the list
    // request.
    QCOMPARE(server.requests().size(), 0);
    // A forced one asks again.
    QCOMPARE(window->PingClassificators(true), 0);
    QCOMPARE(server.count("/core/api/classificator/"), 1);
}

void TestMainWindowClassifiers::noClassifierAnsweringFallsBackToTheDefault()
{
    TempWorkDir dir;
    // Its 1500 ms silence leaves no classifier answering.
    TimedClassifier silent({1500});
    QVERIFY(silent.started);
    HttpPeer server;
    QVERIFY(server.start());
    serveConsole(server, classifierList({silent.classifier.url()}));
    // The default port 8123 produces the fallback URL checked below.
    auto window = makeWindow(server, EegDeviceType::Tarn, 1, 8123);
    QVERIFY(window);
    LogTail log;
    QCOMPARE(window->PingClassificators(false), 0);
    QCOMPARE(window->currentClassificatorRow(), -1);
    QCOMPARE(window->CalibrationClassifierUrl(), QStringLiteral("http://127.0.0.1:8123"));
    // QTRY because the warning reaches the log some time after the ping returns.
    QTRY_VERIFY(log.text().contains(QStringLiteral("***WARNING!!! Ни один классификатор не ответил")));
}

void TestMainWindowClassifiers::usedClassifierFileFollowsTheCalibration_data()
{
    QTest::addColumn<int>("useHttp");
    QTest::addColumn<int>("cl0");
    QTest::addColumn<int>("cl1");
    QTest::addColumn<bool>("written");
    // The file is rewritten only over HTTP and only when both figures are non-negative. Zeroes
    // count as figures.
    QTest::newRow("http, calibrated") << 1 << 3 << 4 << true;
    QTest::newRow("http, zero figures") << 1 << 0 << 0 << true;
    // A single -1 figure is enough to leave the file as it was.
    QTest::newRow("http, one figure missing") << 1 << 3 << -1 << false;
    QTest::newRow("udp") << 0 << 3 << 4 << false;
}

void TestMainWindowClassifiers::usedClassifierFileFollowsTheCalibration()
{
    QFETCH(int, useHttp);
    QFETCH(int, cl0);
    QFETCH(int, cl1);
    QFETCH(bool, written);
    TempWorkDir dir;
    // The earlier content shows whether SetCalibrationResult replaced the file.
    QVERIFY(dir.write(QStringLiteral("used_classificator.txt"), "http://earlier"));
    HttpPeer server;
    QVERIFY(server.start());
    HttpClassifierPeer classifier(server);
    serveConsole(server, classifierList({classifier.url()}));
    auto window = makeWindow(server, EegDeviceType::Tarn, useHttp);
    QVERIFY(window);
    QCOMPARE(window->PingClassificators(false), 0);
    QCOMPARE(window->currentClassificatorRow(), 0);
    window->SetCalibrationResult(cl0, cl1);
    QCOMPARE(dir.read(QStringLiteral("used_classificator.txt")),
             written ? classifier.url().toUtf8() : QByteArray("http://earlier"));
    // The calibrated flag matches whether the file was written.
    QCOMPARE(window->IsClassificatorCalibrated(0), written);
    // The electrode replacements go with every calibration result.
    QCOMPARE(dir.read(QStringLiteral("temp/electrode_replaces.txt")), QByteArray("0\n1\n2\n3\n4\n5\n6\n7\n"));
    if (useHttp) {
        QCOMPARE(window->currentClassificator().url, classifier.url());
        // A reset clears the calibration flag again.
        window->ResetCalibrationResult();
        QVERIFY(!window->IsClassificatorCalibrated(0));
    } else {
        // Over UDP no classifier is current, so its id reads -1.
        QCOMPARE(window->currentClassificator().id, qint64(-1));
    }
}

void TestMainWindowClassifiers::unwritableFilesAreLogged()
{
    TempWorkDir dir;
    // Folders where the files would go: neither can be written.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("used_classificator.txt")));
    QVERIFY(dir.write(QStringLiteral("temp"), "a file, not a folder"));
    HttpPeer server;
    QVERIFY(server.start());
    HttpClassifierPeer classifier(server);
    serveConsole(server, classifierList({classifier.url()}));
    auto window = makeWindow(server);
    QVERIFY(window);
    QCOMPARE(window->PingClassificators(false), 0);
    LogTail log;
    window->SetCalibrationResult(1, 2);
    // Both failures show up as warnings instead of stopping the calibration.
    QTRY_VERIFY(log.text().contains(QStringLiteral("***WARNING!!! Не удалось записать файл used_classificator.txt")));
    QTRY_VERIFY(log.text().contains(QStringLiteral("***WARNING!!! Не удалось сохранить список замен электродов")));
    // The file named temp is not replaced in the attempt to create the folder.
    QCOMPARE(dir.read(QStringLiteral("temp")), QByteArray("a file, not a folder"));
}

void TestMainWindowClassifiers::contextMenuActionChoosesTheRow()
{
    TempWorkDir dir;
    // The 150 ms classifier lives on a peer of its own. The one on the main server answers sooner
    // and takes row 0.
    TimedClassifier slower({150});
    QVERIFY(slower.started);
    HttpPeer server;
    QVERIFY(server.start());
    HttpClassifierPeer fast(server);
    serveConsole(server, classifierList({fast.url(), slower.classifier.url()}));
    auto window = makeWindow(server);
    QVERIFY(window);
    QCOMPARE(window->PingClassificators(false), 0);
    QCOMPARE(window->currentClassificatorRow(), 0);
    // Neither an action of another kind nor one without a row changes anything.
    CContextMenuAction(QStringLiteral("x"), 2, 1).trigger();
    CContextMenuAction(QStringLiteral("x"), 1, QStringLiteral("1")).trigger();
    QCOMPARE(window->currentClassificator().id, qint64(-1));
    // An action with this text, kind 1 and row 1 makes the second classifier the current one.
    CContextMenuAction(QStringLiteral("Использовать при работе в чате"), 1, 1).trigger();
    QCOMPARE(window->currentClassificator().url, slower.classifier.url());
    // Not calibrated: the file of the classifier in use stays as it was.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("used_classificator.txt"))));
}

QTEST_MAIN(TestMainWindowClassifiers)
#include "tst_mainwindowclassifiers.moc"
