/*
 * Tests the classifier page of the settings screen in a real main window. The cases cover each
 * row's caption and flags from its ping and calibration figures, which row becomes current after
 * the list is refilled, the context menu that picks the classifier the chat uses, and the chat
 * address box. They also cover the address field that accepts only IPv4 text, and a list refresh
 * from a slow or silent server that must keep the GUI thread responsive. Each case works in a
 * temporary directory, and the network cases use local HTTP peers.
 */
#include "SettingsTestKit.h"

#include "admin/settings/ClassificatorTab.h"
#include "support/ClosingPeer.h"
#include "support/HttpClassifierPeer.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QNetworkInterface>
#include <QSemaphore>
#include <QSignalSpy>

using namespace SettingsTestKit;

// QTest data columns and QFETCH need the type registered as a metatype.
Q_DECLARE_METATYPE(ClassificatorListItem)

namespace {

// Every item gets id 1 and a name made of "service " plus the URL's last character, so ".../a"
// gives "service a". A cl0 or cl1 of -1 means not calibrated.
ClassificatorListItem item(const QString& url, int average, int minimum, int maximum, int cl0 = -1, int cl1 = -1)
{
    ClassificatorListItem out(1, url, QStringLiteral("service ") + url.right(1));
    out.pingAverage = average;
    out.pingMin = minimum;
    out.pingMax = maximum;
    out.cl0 = cl0;
    out.cl1 = cl1;
    return out;
}

QStringList rowTexts(QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

class TestClassificatorTab : public QObject
{
    Q_OBJECT

private slots:
    void rowsShowPingAndCalibration_data();
    void rowsShowPingAndCalibration();
    void refillChoosesTheCurrentRow_data();
    void refillChoosesTheCurrentRow();
    void contextMenuChoosesTheChatClassifier();
    void localAddressesAreTheHosts();
    void classifierAddressTakesOnlyIpv4Text();
    void refreshWaitsOffTheGuiThread_data();
    void refreshWaitsOffTheGuiThread();
};

// An average of -1 reads "no info" and disables the row, while -600 reads ">600" and leaves it
// enabled. Calibration is shown, and the row counts as calibrated, only when both cl0 and cl1 are
// set: 73 with -1 shows nothing.
void TestClassificatorTab::rowsShowPingAndCalibration_data()
{
    QTest::addColumn<ClassificatorListItem>("classifier");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("calibrated");
    QTest::newRow("answered") << item(QStringLiteral("http://127.0.0.1/a"), 12, 10, 15)
                              << QStringLiteral("service a     (http://127.0.0.1/a)     Ping: 12 (min: 10 max: 15)")
                              << true << 0;
    QTest::newRow("never answered") << item(QStringLiteral("http://127.0.0.1/b"), -1, -1, -1)
                                    << QStringLiteral("service b     (http://127.0.0.1/b)     Ping: no info") << false << 0;
    QTest::newRow("too slow") << item(QStringLiteral("http://127.0.0.1/c"), -600, -1, -1)
                              << QStringLiteral("service c     (http://127.0.0.1/c)     Ping: >600") << true << 0;
    QTest::newRow("calibrated") << item(QStringLiteral("http://127.0.0.1/d"), 5, 4, 6, 73, 45)
                                << QStringLiteral("service d     (http://127.0.0.1/d)     Ping: 5 (min: 4 max: 6)     "
                                                  "Calibration: 73/45")
                                << true << 1;
    QTest::newRow("half calibrated") << item(QStringLiteral("http://127.0.0.1/e"), 5, 4, 6, 73, -1)
                                     << QStringLiteral("service e     (http://127.0.0.1/e)     Ping: 5 (min: 4 max: 6)")
                                     << true << 0;
}

void TestClassificatorTab::rowsShowPingAndCalibration()
{
    QFETCH(ClassificatorListItem, classifier);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    QFETCH(int, calibrated);
    TempWorkDir dir;
    SettingsFixture fixture(localConfig());
    QVERIFY(fixture.settings());
    // The second argument is the row to make current.
    fixture.settings()->SetClassificatorList({classifier}, 0);
    auto* list = fixture.find<QListWidget>("lw_AvailableClassificators");
    QCOMPARE(rowTexts(list), QStringList{text});
    QCOMPARE(bool(list->item(0)->flags() & Qt::ItemIsEnabled), enabled);
    QCOMPARE(list->item(0)->data(ClassificatorTab::UrlRole).toString(), classifier.url);
    QCOMPARE(list->item(0)->data(ClassificatorTab::CalibratedRole).toInt(), calibrated);
    // Only a calibrated row can be the classifier in use.
    fixture.settings()->SetCurrentClassificator(classifier);
    QCOMPARE(list->item(0)->data(ClassificatorTab::InUseRole).toInt(), calibrated);
}

// rows is how many of the three items the refill gets, before is the current row of an earlier
// full fill (-1 for none), row is the row asked for, and silent lists the items made unanswering.
// For example, with items 0 and 1 silent and row 0 asked for, the current row becomes 2, the first
// one that answered.
void TestClassificatorTab::refillChoosesTheCurrentRow_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("current");
    QTest::addColumn<QList<int>>("silent");
    QTest::newRow("the row given") << 3 << 0 << 2 << 2 << QList<int>{};
    QTest::newRow("beyond the end") << 3 << 0 << 7 << 0 << QList<int>{};
    QTest::newRow("none given keeps the current") << 3 << 1 << -1 << 1 << QList<int>{};
    QTest::newRow("empty list") << 0 << 1 << 0 << -1 << QList<int>{};
    QTest::newRow("none answered: no row") << 3 << -1 << -1 << -1 << QList<int>{0, 1, 2};
    QTest::newRow("silent row given: first answering") << 3 << 0 << 0 << 2 << QList<int>{0, 1};
    QTest::newRow("beyond the end skips silent rows") << 3 << 0 << 7 << 1 << QList<int>{0};
}

void TestClassificatorTab::refillChoosesTheCurrentRow()
{
    QFETCH(int, rows);
    QFETCH(int, before);
    QFETCH(int, row);
    QFETCH(int, current);
    QFETCH(QList<int>, silent);
    TempWorkDir dir;
    SettingsFixture fixture(localConfig());
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    QVector<ClassificatorListItem> three{item(QStringLiteral("http://127.0.0.1/a"), 1, 1, 1),
                                         item(QStringLiteral("http://127.0.0.1/b"), 2, 2, 2),
                                         item(QStringLiteral("http://127.0.0.1/c"), 3, 3, 3)};
    // The earlier fill sets the current row that a request of -1 has to keep.
    if (before >= 0)
        settings->SetClassificatorList(three, before);
    // The items are silenced only after the first fill, so that fill saw every item answering.
    for (int i : silent)
        three[i].pingAverage = -1;
    // mid(0, 0) gives an empty list, which is the "empty list" case.
    settings->SetClassificatorList(three.mid(0, rows), row);
    QCOMPARE(fixture.find<QListWidget>("lw_AvailableClassificators")->currentRow(), current);
    // The calibration takes the classifier of the current row.
    QCOMPARE(fixture.window().currentClassificatorRow(), current);
    // Refilling and choosing a row must leave the working configuration equal to the saved one.
    QVERIFY(!(settings->WorkingConfig() != settings->SavedConfig()));
}

void TestClassificatorTab::contextMenuChoosesTheChatClassifier()
{
    TempWorkDir dir;
    HttpPeer server;
    QVERIFY(server.start());
    HttpClassifierPeer first(server, "/first/");
    HttpClassifierPeer second(server, "/second/");
    serveConsole(server, classifierList({first.url(), second.url()}));
    ProgramConfig config = localConfig();
    config.m_WebServerAddress = server.url();
    config.m_EegDeviceType = int(EegDeviceType::Tarn);
    // The menu entry is offered only over HTTP, as the UDP check at the end shows.
    config.m_UseHTTP = 1;
    SettingsFixture fixture(config);
    QVERIFY(fixture.settings());
    MainWindow& window = fixture.window();
    // With both classifiers answering, the ping is expected to return 0 and list both.
    QCOMPARE(window.PingClassificators(false), 0);
    QCOMPARE(window.classificatorList().size(), 2);
    // The second classifier gets calibrated while it is the current row.
    window.SwitchScreen(ConsoleScreens::Settings);
    auto* list = fixture.find<QListWidget>("lw_AvailableClassificators");
    list->setCurrentRow(1);
    QCOMPARE(window.currentClassificatorRow(), 1);
    // The result goes to the classifier of the current row, row 1.
    window.SetCalibrationResult(73, 45);
    // Removed after calibration, so the file read further down can only have come from the menu
    // action.
    QFile::remove(QStringLiteral("used_classificator.txt"));
    window.SwitchScreen(ConsoleScreens::Settings);
    // Looked up again, because switching screens can replace the page's widgets.
    list = fixture.find<QListWidget>("lw_AvailableClassificators");
    QCOMPARE(list->currentRow(), 1);
    QVERIFY(list->item(1)->text().endsWith(QStringLiteral("     Calibration: 73/45")));
    QCOMPARE(list->item(1)->data(ClassificatorTab::InUseRole).toInt(), 1);
    auto* tab = fixture.find<QWidget>("tabClassificator");
    const auto menus = [tab] { return tab->findChildren<QMenu*>(); };

    // Not calibrated: no menu.
    list->setCurrentRow(0);
    // Emitting the signal stands in for a right click. Any menu is a child of the tab, which is
    // where menus() looks for it.
    emit list->customContextMenuRequested(QPoint());
    QVERIFY(menus().isEmpty());
    // Calibrated: the one entry makes it the chat's classifier.
    list->setCurrentRow(1);
    emit list->customContextMenuRequested(QPoint());
    QCOMPARE(menus().size(), 1);
    const QList<QAction*> actions = menus().first()->actions();
    QCOMPARE(actions.size(), 1);
    QCOMPARE(actions.first()->text(), QStringLiteral("Использовать при работе в чате"));
    actions.first()->trigger();
    QCOMPARE(dir.read(QStringLiteral("used_classificator.txt")), second.url().toUtf8());
    QCOMPARE(window.currentClassificator().url, second.url());
    menus().first()->close();
    // QTRY_VERIFY keeps the event loop running until the closed menu is gone, so the UDP check
    // starts with no menu.
    QTRY_VERIFY(menus().isEmpty());
    // Over UDP no classifier is chosen for the chat.
    ProgramConfig udp = *window.GetConfig();
    udp.m_UseHTTP = 0;
    window.SetConfig(udp);
    emit list->customContextMenuRequested(QPoint());
    QVERIFY(menus().isEmpty());
}

void TestClassificatorTab::localAddressesAreTheHosts()
{
    TempWorkDir dir;
    ProgramConfig config = localConfig();
    // An address reserved for documentation, so none of the host's interfaces has it.
    config.m_ChatIp = QStringLiteral("203.0.113.9");
    SettingsFixture fixture(config);
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    QStringList expected;
    // The box is expected to list the host's IPv4 addresses in the order QNetworkInterface gives
    // them.
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            expected << address.toString();
    }
    auto* box = fixture.find<QComboBox>("comboBoxChatIp");
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown << box->itemText(i);
    QCOMPARE(shown, expected);
    QVERIFY(shown.contains(QStringLiteral("127.0.0.1")));
    // A stored address this host lacks shows the first entry and is kept until one is chosen.
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(settings->WorkingConfig().m_ChatIp, QStringLiteral("203.0.113.9"));
    QVERIFY(fixture.find<QLineEdit>("lineEditClientIpAndroid")->isHidden());
    // A host with only the loopback address has no second entry to choose.
    if (box->count() < 2)
        return;
    box->setCurrentIndex(1);
    QCOMPARE(settings->WorkingConfig().m_ChatIp, shown.at(1));
}

void TestClassificatorTab::classifierAddressTakesOnlyIpv4Text()
{
    TempWorkDir dir;
    SettingsFixture fixture(localConfig());
    SettingsWindow* settings = fixture.settings();
    QVERIFY(settings);
    auto* edit = fixture.find<QLineEdit>("lineEditClassificatorIp");
    edit->clear();
    // The field refuses the letter and keeps the digits and dots.
    QTest::keyClicks(edit, QStringLiteral("12x7.0.0.1"));
    QCOMPARE(edit->text(), QStringLiteral("127.0.0.1"));
    edit->clear();
    // 300 is over an octet's 255, so the final 0 is refused, leaving "30".
    QTest::keyClicks(edit, QStringLiteral("300"));
    QCOMPARE(edit->text(), QStringLiteral("30"));
    // Unfinished input reaches the configuration as typed.
    QCOMPARE(settings->WorkingConfig().m_ClassificatorIp, QStringLiteral("30"));
}

void TestClassificatorTab::refreshWaitsOffTheGuiThread_data()
{
    QTest::addColumn<bool>("answers");
    // code is the value classificatorsRefreshed is expected to carry.
    QTest::addColumn<int>("code");
    // The server takes its time over the list, then answers, and its classifier is timed.
    QTest::newRow("slow server") << true << 0;
    // The server accepts the connections and never answers: the list request and the online
    // check run out, and the settings show the default classifier.
    QTest::newRow("silent server") << false << 3;
}

void TestClassificatorTab::refreshWaitsOffTheGuiThread()
{
    QFETCH(bool, answers);
    QFETCH(int, code);
    TempWorkDir dir;
    HttpPeer server;
    QVERIFY(server.start());
    HttpClassifierPeer classifier(server, "/first/");
    // The classifier list itself is served by the route set below, which holds its answer back.
    serveConsole(server, QByteArray());
    // The list is held until the watch below is over (at most 4 s, within the client's time-out),
    // however long a loaded machine takes to get there.
    auto watched = std::make_shared<QSemaphore>();
    const QByteArray listBody = classifierList({classifier.url()});
    server.route("GET", "/core/api/classificator/", [watched, listBody](const HttpPeerRequest&) {
        // The request waits at most 4000 ms for the release below, which comes once the
        // responsiveness watch is over.
        watched->tryAcquire(1, 4000);
        HttpPeerReply list;
        list.body = listBody;
        return list;
    });
    ClosingPeer silent;
    // The silent peer accepts connections and never replies.
    silent.setSilent(true);
    QVERIFY(silent.start());
    ProgramConfig config = localConfig();
    config.m_WebServerAddress = answers ? server.url() : silent.url();
    config.m_EegDeviceType = int(EegDeviceType::Tarn);
    // Showing the settings before any check got through starts the refresh.
    QElapsedTimer clock;
    clock.start();
    SettingsFixture fixture(config);
    MainWindow& window = fixture.window();
    QSignalSpy refreshed(&window, &MainWindow::classificatorsRefreshed);
    QVERIFY(fixture.settings());
    // Building the window and showing the settings has to stay under 2 s, so the refresh cannot
    // block construction.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    auto* rows = fixture.find<QListWidget>("lw_AvailableClassificators");
    // The list is still held back, so no row has come yet.
    QCOMPARE(rows->count(), 0);
    fixture.tabs()->setCurrentWidget(fixture.find<QWidget>("tabClassificator"));
    // The page draws its first frame before the watch begins.
    QTest::qWait(100);
    QString seen;
    // The viewport must keep responding for 700 ms while the list request is pending. On failure,
    // seen holds what went wrong.
    QVERIFY2(GuiThreadWatch::keptResponsive(rows->viewport(), 700, &seen), qPrintable(seen));
    QCOMPARE(refreshed.count(), 0);
    watched->release();
    // The 20 s allow the silent server's requests to run out of time.
    QVERIFY(refreshed.wait(20000));
    QCOMPARE(refreshed.at(0).at(0).toInt(), code);
    QCOMPARE(window.IsPingDone(), answers);
    // The list came after the watch, and reaches the settings screen that is shown.
    QCOMPARE(rows->count(), 1);
    const QString expected = answers ? QStringLiteral("c1     (%1)     Ping: ").arg(classifier.url())
                                     : QStringLiteral("default     (http://127.0.0.1)     Ping: ");
    QVERIFY2(rows->item(0)->text().startsWith(expected), qPrintable(rows->item(0)->text()));
    if (answers) {
        QCOMPARE(rows->currentRow(), 0);
        QCOMPARE(window.currentClassificatorRow(), 0);
        // Shown again, the settings ask no more of a server that was checked.
        window.SwitchScreen(ConsoleScreens::Settings);
        QVERIFY(refreshed.wait(1000));
        QCOMPARE(refreshed.at(1).at(0).toInt(), 0);
        // The second refresh reports 0 again without fetching the list a second time.
        QCOMPARE(server.count("/core/api/classificator/"), 1);
    }
}

QTEST_MAIN(TestClassificatorTab)
#include "tst_classificatortab.moc"
