#include "ConsoleTestKit.h"

#include "support/ClosingPeer.h"
#include "support/HttpClassifierPeer.h"
#include "support/TempWorkDir.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QQuickItem>
#include <QtTest>

#include <memory>

using namespace ConsoleTestKit;

namespace {

// Generous: the update check, the server check and the connection take a few timer rounds, and
// the display changes once a wall-clock second.
constexpr int WaitMs = 15000;

struct Console
{
    HttpPeer server;
    std::unique_ptr<HttpClassifierPeer> classifier;
    std::unique_ptr<MainWindow> window;
};

// A console whose server lists one classifier, with the network headset, the given retry
// interval and the update check of its own.
std::unique_ptr<Console> makeConsole(int retryMs, ProgramConfig config = localConfig())
{
    auto console = std::make_unique<Console>();
    if (!console->server.start())
        return nullptr;
    console->classifier = std::make_unique<HttpClassifierPeer>(console->server);
    serveConsole(console->server, classifierList({console->classifier->url()}));
    config.m_WebServerAddress = console->server.url();
    config.m_EegDeviceType = EegDeviceType::Tarn;
    config.m_EegAddress = QStringLiteral("127.0.0.1");
    if (!writeConfig(config))
        return nullptr;
    ConsoleSetup setup;
    setup.arguments = QStringList{QStringLiteral("SennovaraAdmin")};
    setup.retryIntervalMs = retryMs;
    setup.forceUpdateCheck = true;
    setup.wlan = new FixedWlanReport(QStringLiteral("wlan0: link 70/70"));
    console->window = std::make_unique<MainWindow>(setup);
    console->window->ShowScreen(1);
    return console;
}

QObject* marker(StartWindow* start, int electrode)
{
    return start->diagramRoot()->findChild<QObject*>(QStringLiteral("electrode%1").arg(electrode));
}

// Keeps the scripted headset delivering the sample on every poll for a while.
void feed(ScriptedEegDevice* device, const QMap<int, double>& sample, int polls)
{
    for (int i = 0; i < polls; ++i)
        device->QueuePoll(VEXO_EEG_DATA_LIST{sample});
}

} // namespace

class TestStartWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void electrodesAndBatteryDecideStart_data();
    void electrodesAndBatteryDecideStart();
    void replacedElectrodeIsGreyAndElectrodeWithoutValueShowsNoFigure();
    void lostSignalStopsTheHeadsetAndReconnects();
    void serverAwayIsShownAndAskedAgainWithGrowingPauses();
    void silentServerLeavesTheWindowWorking();
    void emulationShowsOnlyItsText();
};

void TestStartWindow::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void TestStartWindow::electrodesAndBatteryDecideStart_data()
{
    QTest::addColumn<QList<double>>("kOhm");
    QTest::addColumn<int>("battery");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("startEnabled");
    const QList<double> good{5, 10, 20, 30, 1, 1, 1, 1, 1, 1};
    const QString connected = QStringLiteral("Подключено!");
    const QString fix = QStringLiteral("\nНеобходимо поправить следующие электроды: ");
    QTest::newRow("good, battery never reported") << good << -1 << connected << true;
    QList<double> p3 = good;
    p3[0] = 30.01;
    QTest::newRow("P3 just above 30") << p3 << -1 << connected + fix + QStringLiteral("P3 ") << false;
    QList<double> refGnd = good;
    refGnd[8] = 31;
    refGnd[9] = 200;
    QTest::newRow("REF and GND") << refGnd << -1 << connected + fix + QStringLiteral("REF GND ") << false;
    QTest::newRow("battery 20") << good << 20 << connected << true;
    QTest::newRow("battery 19")
        << good << 19 << connected + QStringLiteral("\nВнимание! Очень низкий заряд аккумулятора!") << true;
    QTest::newRow("battery 10")
        << good << 10 << connected + QStringLiteral("\nВнимание! Очень низкий заряд аккумулятора!") << true;
    QTest::newRow("battery 9") << good << 9 << connected + QStringLiteral("\nКритически низкий заряд аккумулятора!")
                               << false;
    QTest::newRow("battery 0") << good << 0 << connected + QStringLiteral("\nКритически низкий заряд аккумулятора!")
                               << false;
}

void TestStartWindow::electrodesAndBatteryDecideStart()
{
    QFETCH(QList<double>, kOhm);
    QFETCH(int, battery);
    QFETCH(QString, expected);
    QFETCH(bool, startEnabled);
    TempWorkDir dir;
    ScriptedHeadset headset;
    auto console = makeConsole(100);
    QVERIFY(console);
    MainWindow& window = *console->window;
    QTRY_VERIFY_WITH_TIMEOUT(startWindow(window) && headset.last() && window.GetEegDevice()->IsActive(), WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(startWindow(window)->connectionInfo(), QStringLiteral("Подключено!"), WaitMs);
    if (battery >= 0)
        emit window.GetEegDevice()->OnUpdateBatteryState(battery);
    // Three seconds of samples: at least one whole second of them is shown.
    feed(headset.last(), impedanceSample(kOhm), 300);
    // "Подключено!" alone is also the text of the connection itself: wait for the evaluation.
    QTRY_VERIFY_WITH_TIMEOUT(startWindow(window)->connectionInfo() == expected
                                 && startWindow(window)->isStartEnabled() == startEnabled,
                             WaitMs);
    QTest::qWait(1100);
    QCOMPARE(startWindow(window)->connectionInfo(), expected);
    QCOMPARE(startWindow(window)->isStartEnabled(), startEnabled);
}

void TestStartWindow::replacedElectrodeIsGreyAndElectrodeWithoutValueShowsNoFigure()
{
    TempWorkDir dir;
    ScriptedHeadset headset;
    auto console = makeConsole(100);
    QVERIFY(console);
    MainWindow& window = *console->window;
    // Po7's channel stands in for P3's.
    QVERIFY(window.electrodeReplaces().setTable({{1, 1, 2, 3, 4, 5, 6, 7}}));
    QTRY_VERIFY_WITH_TIMEOUT(startWindow(window) && window.GetEegDevice()->IsActive(), WaitMs);
    // P3 far too high but replaced; O1 sends no value.
    feed(headset.last(), impedanceSample({80, 5, -1, 5, 5, 5, 5, 5, 5, 5}), 300);
    QTRY_VERIFY_WITH_TIMEOUT(startWindow(window)->isStartEnabled(), WaitMs);
    StartWindow* start = startWindow(window);
    QCOMPARE(start->connectionInfo(), QStringLiteral("Подключено!"));
    // The display of the first second may still hold what came before this window.
    QTRY_COMPARE_WITH_TIMEOUT(marker(start, 2)->property("resistance").toString(), QString(), WaitMs);
    QCOMPARE(marker(start, 0)->property("resistance").toString(), QStringLiteral("80 kOm"));
    QCOMPARE(marker(start, 0)->property("color").value<QColor>(), QColor(QStringLiteral("gray")));
    QCOMPARE(marker(start, 1)->property("color").value<QColor>(), QColor(QStringLiteral("green")));
    QVERIFY(start->isStartEnabled());
}

void TestStartWindow::lostSignalStopsTheHeadsetAndReconnects()
{
    TempWorkDir dir;
    ScriptedHeadset headset;
    auto console = makeConsole(300);
    QVERIFY(console);
    MainWindow& window = *console->window;
    QTRY_VERIFY_WITH_TIMEOUT(startWindow(window) && window.GetEegDevice()->IsActive(), WaitMs);
    feed(headset.last(), impedanceSample({5, 5, 5, 5, 5, 5, 5, 5, 5, 5}), 150);
    QTRY_VERIFY_WITH_TIMEOUT(startWindow(window)->isStartEnabled(), WaitMs);
    // The samples run out and the headset stays away.
    headset.setConnects(false);
    const int made = headset.made();
    QTRY_COMPARE_WITH_TIMEOUT(startWindow(window)->connectionInfo(),
                              QStringLiteral("Потеряна связь с гарнитурой.\nПодготовка к повторному подключению..."),
                              WaitMs);
    QVERIFY(!startWindow(window)->isStartEnabled());
    // Stopped on its worker.
    QTRY_VERIFY(headset.calls().contains(QStringLiteral("%1 Stop").arg(made)));
    // Reconnection attempts follow one another at the interval.
    QTRY_COMPARE_WITH_TIMEOUT(headset.made(), made + 1, WaitMs);
    QElapsedTimer clock;
    clock.start();
    QTRY_COMPARE_WITH_TIMEOUT(headset.made(), made + 2, WaitMs);
    QVERIFY2(clock.elapsed() >= 250, qPrintable(QString::number(clock.elapsed())));
    // The attempt's answer comes back from the worker that opens the device.
    QTRY_COMPARE_WITH_TIMEOUT(startWindow(window)->connectionInfo(),
                              QStringLiteral("Идет подготовка подключения к гарнитуре..."), WaitMs);
}

void TestStartWindow::serverAwayIsShownAndAskedAgainWithGrowingPauses()
{
    TempWorkDir dir;
    ScriptedHeadset headset;
    auto console = makeConsole(3000);
    QVERIFY(console);
    HttpPeerReply away;
    away.status = 503;
    away.body = "{\"status\":\"error\"}";
    console->server.reply("GET", "/api/check_online", away);
    MainWindow& window = *console->window;
    QTRY_COMPARE_WITH_TIMEOUT(console->server.count("/api/check_online"), 1, WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(startWindow(window)->connectionInfo(), QStringLiteral("Нет доступа к веб-сервису"), WaitMs);
    QCOMPARE(headset.made(), 0);
    // The pauses double from one second: the third check comes at least 1 + 2 s after the first.
    QElapsedTimer clock;
    clock.start();
    QTRY_COMPARE_WITH_TIMEOUT(console->server.count("/api/check_online"), 2, WaitMs);
    const qint64 second = clock.elapsed();
    QVERIFY2(second >= 800, qPrintable(QString::number(second)));
    QTRY_COMPARE_WITH_TIMEOUT(console->server.count("/api/check_online"), 3, WaitMs);
    QVERIFY2(clock.elapsed() - second >= 1900, qPrintable(QString::number(clock.elapsed() - second)));
    // Back again: the check passes and the headset is connected.
    console->server.replyJson("GET", "/api/check_online", "{\"status\":\"OK\"}");
    QTRY_VERIFY_WITH_TIMEOUT(window.GetEegDevice()->IsActive(), WaitMs);
}

void TestStartWindow::silentServerLeavesTheWindowWorking()
{
    TempWorkDir dir;
    ScriptedHeadset headset;
    // The server accepts every connection and never answers: every request waits out its limit.
    ClosingPeer silent;
    silent.setSilent(true);
    QVERIFY(silent.start());
    ProgramConfig config = localConfig();
    config.m_WebServerAddress = silent.url();
    config.m_EegDeviceType = EegDeviceType::Tarn;
    config.m_EegAddress = QStringLiteral("127.0.0.1");
    QVERIFY(writeConfig(config));
    ConsoleSetup setup;
    setup.arguments = QStringList{QStringLiteral("SennovaraAdmin")};
    setup.retryIntervalMs = 100;
    setup.forceUpdateCheck = true;
    setup.wlan = new FixedWlanReport(QStringLiteral("wlan0: link 70/70"));
    MainWindow window(setup);
    window.ShowScreen(1);
    QTRY_VERIFY_WITH_TIMEOUT(silent.connections() >= 1, WaitMs);
    StartWindow* start = startWindow(window);
    QVERIFY(start);
    QTRY_COMPARE(start->connectionInfo(), QStringLiteral("Идет проверка связи с сервером..."));

    // While the check waits, a 10 ms timer on the GUI thread keeps its time and the window paints.
    QMenu* menu = start->findChild<QMenu*>();
    QVERIFY(menu);
    QString report;
    QVERIFY2(GuiThreadWatch::keptResponsive(start, 2500, &report), qPrintable(report));
    // The menu opens.
    menu->popup(start->mapToGlobal(QPoint(0, 0)));
    QTRY_VERIFY(menu->isVisible());
    menu->close();
    // One check at a time: the list request and the online check of one try, no pile-up.
    QVERIFY2(silent.connections() <= 2, qPrintable(QString::number(silent.connections())));
}

void TestStartWindow::emulationShowsOnlyItsText()
{
    TempWorkDir dir;
    ScriptedHeadset headset;
    ProgramConfig config = localConfig();
    config.m_WebEmulator = 1;
    QVERIFY(writeConfig(config));
    ConsoleSetup setup;
    setup.arguments = QStringList{QStringLiteral("SennovaraAdmin"), QStringLiteral("-debugtab")};
    setup.retryIntervalMs = 100;
    MainWindow window(setup);
    window.ShowScreen(1);
    QTRY_COMPARE_WITH_TIMEOUT(startWindow(window) ? startWindow(window)->connectionInfo() : QString(),
                              QStringLiteral("Включена эмуляция веб-сервиса и/или классификатора"), WaitMs);
    QVERIFY(startWindow(window)->isSettingsEnabled());
    QTest::qWait(300);
    QCOMPARE(headset.made(), 0);
}

QTEST_MAIN(TestStartWindow)
#include "tst_startwindow.moc"
