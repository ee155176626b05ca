/*
 * Checks MainWindow as the console host. A screen request takes effect only once the event loop
 * runs, and only the last request is built. The window parses its launch flags, keeps emulation
 * settings only with -debugtab, loads a translation file chosen by language, and a second console
 * started while the shared lock is held ends with a warning. Each test writes a config into a
 * fresh working directory with TempWorkDir and writeConfig. LogTail collects the log lines the
 * window writes.
 */
#include "ConsoleTestKit.h"

#include "admin/console/ConsoleHost.h"
#include "admin/console/ConsoleScreen.h"
#include "admin/console/MainWindow.h"
#include "admin/console/StartWindow.h"
#include "common/config/ProgramConfig.h"
#include "support/TempWorkDir.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QtTest>

namespace {

// A screen that counts how often it was built.
class RecordingScreen : public ConsoleScreen
{
public:
    // Each construction adds one to the counter the factory passes in, so the test can see how
    // often a screen was built.
    explicit RecordingScreen(ConsoleHost& host, int* built)
        : ConsoleScreen(host)
    {
        ++*built;
    }
};

} // namespace

using namespace ConsoleTestKit;

class TestAdminMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void showsTheStartWindowAfterTheRequest();
    void onlyTheLastRequestedScreenIsBuilt();
    void recognisesItsFlags_data();
    void recognisesItsFlags();
    void emulationsNeedTheDebugTab_data();
    void emulationsNeedTheDebugTab();
    void loadsTheTranslationOfTheLanguage_data();
    void loadsTheTranslationOfTheLanguage();
    void secondConsoleWarnsAndEnds();
};

void TestAdminMainWindow::showsTheStartWindowAfterTheRequest()
{
    TempWorkDir dir;
    QVERIFY(writeConfig(localConfig()));
    ConsoleSetup setup;
    setup.arguments = QStringList{QStringLiteral("SennovaraAdmin")};
    MainWindow window(setup);
    // Building the window makes it the process-wide ConsoleHost instance.
    QCOMPARE(ConsoleHost::instance(), static_cast<ConsoleHost*>(&window));
    window.ShowScreen(1);
    // ShowScreen does not switch at once: the id is still 0 until the event loop runs.
    QCOMPARE(window.currentScreenId(), 0);
    QTRY_COMPARE(window.currentScreenId(), 1);
    auto* start = qobject_cast<StartWindow*>(window.currentScreen());
    QVERIFY(start);
    QVERIFY(start->diagramRoot());
    QVERIFY(window.isVisible());
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(start->connectionInfo(), QStringLiteral("Идет подготовка к подключению ЭЭГ..."));
}

void TestAdminMainWindow::onlyTheLastRequestedScreenIsBuilt()
{
    TempWorkDir dir;
    QVERIFY(writeConfig(localConfig()));
    int built4 = 0;
    int built5 = 0;
    ConsoleSetup setup;
    setup.arguments = QStringList{QStringLiteral("SennovaraAdmin")};
    // These factories take the place of the screens for ids 4 and 5.
    setup.screens.insert(4, [&built4](ConsoleHost& host) { return new RecordingScreen(host, &built4); });
    setup.screens.insert(5, [&built5](ConsoleHost& host) { return new RecordingScreen(host, &built5); });
    MainWindow window(setup);
    window.ShowScreen(4);
    window.ShowScreen(5);
    QTRY_COMPARE(window.currentScreenId(), 5);
    // The request for screen 5 replaced the one for 4 before either ran, so screen 4's factory was
    // never called.
    QCOMPARE(built4, 0);
    QCOMPARE(built5, 1);
    // A screen this build lacks is logged, and the window shows nothing.
    LogTail log;
    window.ShowScreen(6);
    // The id still changes to 6, though no factory exists for it.
    QTRY_COMPARE(window.currentScreenId(), 6);
    QVERIFY(!window.currentScreen());
    QTRY_VERIFY(log.text().contains(QStringLiteral("Экран #6 запрошен")));
}

void TestAdminMainWindow::recognisesItsFlags_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<bool>("debugTab");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<QStringList>("passedOn");
    QTest::newRow("none") << QStringList() << false << false << false << QStringList();
    // Flags are matched case-insensitively after trimming, and are passed on trimmed and in lower
    // case.
    QTest::newRow("upper case and blanks") << QStringList{QStringLiteral(" -MAXIMIZED"), QStringLiteral(" -debugtab ")}
                                           << true << true << false
                                           << QStringList{QStringLiteral("-maximized"), QStringLiteral("-debugtab")};
    // Recognised flags are passed on once each in a fixed order: maximized, debugtab, custom.
    // Unknown ones such as -other are dropped.
    QTest::newRow("all, twice, in another order")
        << QStringList{QStringLiteral("-custom"), QStringLiteral("-debugtab"), QStringLiteral("-maximized"),
                       QStringLiteral("-custom"), QStringLiteral("-other")}
        << true << true << true
        << QStringList{QStringLiteral("-maximized"), QStringLiteral("-debugtab"), QStringLiteral("-custom")};
}

void TestAdminMainWindow::recognisesItsFlags()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, maximized);
    QFETCH(bool, debugTab);
    QFETCH(bool, custom);
    QFETCH(QStringList, passedOn);
    TempWorkDir dir;
    QVERIFY(writeConfig(localConfig()));
    ConsoleSetup setup;
    setup.arguments = QStringList{QStringLiteral("SennovaraAdmin")} + arguments;
    MainWindow window(setup);
    QCOMPARE(window.isMaximizedFlag(), maximized);
    QCOMPARE(window.isDebugTab(), debugTab);
    QCOMPARE(window.isCustom(), custom);
    QCOMPARE(window.LaunchArguments(), passedOn);
}

void TestAdminMainWindow::emulationsNeedTheDebugTab_data()
{
    QTest::addColumn<bool>("debugTab");
    QTest::newRow("without -debugtab") << false;
    QTest::newRow("with -debugtab") << true;
}

void TestAdminMainWindow::emulationsNeedTheDebugTab()
{
    QFETCH(bool, debugTab);
    TempWorkDir dir;
    ProgramConfig config = localConfig();
    config.m_EegEmulator = 1;
    config.m_WebEmulator = 1;
    config.m_ClassificationEmulator = 1;
    config.m_IgnoreElectrodeLoss = 1;
    QVERIFY(writeConfig(config));
    ConsoleSetup setup;
    setup.arguments = QStringList{QStringLiteral("SennovaraAdmin")};
    if (debugTab)
        setup.arguments << QStringLiteral("-debugtab");
    MainWindow window(setup);
    // Without -debugtab, all four settings loaded as 1 are reset to 0.
    const int expected = debugTab ? 1 : 0;
    QCOMPARE(window.GetConfig()->m_EegEmulator, expected);
    QCOMPARE(window.GetConfig()->m_WebEmulator, expected);
    QCOMPARE(window.GetConfig()->m_ClassificationEmulator, expected);
    QCOMPARE(window.GetConfig()->m_IgnoreElectrodeLoss, expected);
}

void TestAdminMainWindow::loadsTheTranslationOfTheLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("file");
    // Only language 0 (Russian) and 4 (German) have their own file. Every other value tried, 5
    // included, loads the English one.
    QTest::newRow("0") << 0 << QStringLiteral("sennovaraadmin_ru");
    QTest::newRow("1") << 1 << QStringLiteral("sennovaraadmin_en");
    QTest::newRow("2") << 2 << QStringLiteral("sennovaraadmin_en");
    QTest::newRow("3") << 3 << QStringLiteral("sennovaraadmin_en");
    QTest::newRow("4") << 4 << QStringLiteral("sennovaraadmin_de");
    QTest::newRow("5") << 5 << QStringLiteral("sennovaraadmin_en");
}

void TestAdminMainWindow::loadsTheTranslationOfTheLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, file);
    TempWorkDir dir;
    // The compiled translations of the build, in the working directory as the console expects.
    const QString built = QFileInfo(QStringLiteral(SENNOVARA_ADMIN_EXE)).absolutePath() + QLatin1Char('/') + file
                          + QStringLiteral(".qm");
    QVERIFY2(QFile::copy(built, dir.filePath(file + QStringLiteral(".qm"))), qPrintable(built));
    ProgramConfig config = localConfig();
    config.m_Language = language;
    QVERIFY(writeConfig(config));
    ConsoleSetup setup;
    setup.arguments = QStringList{QStringLiteral("SennovaraAdmin")};
    LogTail log;
    MainWindow window(setup);
    window.ShowScreen(1);
    QTRY_COMPARE(window.currentScreenId(), 1);
    // The log line must name the file without its .qm suffix and end with a newline.
    QTRY_VERIFY(log.text().contains(QStringLiteral("Загрузка файла перевода:'%1'\n").arg(file)));
    QVERIFY(!log.text().contains(QStringLiteral("Ошибка загрузки файла перевода")));
    auto* start = qobject_cast<StartWindow*>(window.currentScreen());
    QVERIFY(start);
    // The start window's title shows the language actually loaded.
    const QString expected = language == 0 ? QStringLiteral("Управление Sennovara")
                             : language == 4 ? QStringLiteral("Sennovara-Steuerung")
                                             : QStringLiteral("Sennovara control");
    QCOMPARE(start->windowTitle(), expected);
}

void TestAdminMainWindow::secondConsoleWarnsAndEnds()
{
    TempWorkDir dir;
    QVERIFY(writeConfig(localConfig()));
    // The chat client, the game or another console holds the shared lock.
    QLockFile held(dir.filePath(QStringLiteral("sennovara.lock")));
    // tryLock(0) does not wait. It succeeds because the directory is new.
    QVERIFY(held.tryLock(0));
    QProcess console;
    console.setWorkingDirectory(dir.path());
    QElapsedTimer clock;
    clock.start();
    // The real executable runs in the directory whose lock is already held.
    console.start(QStringLiteral(SENNOVARA_ADMIN_EXE), QStringList());
    QVERIFY(console.waitForFinished(30000));
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(console.exitStatus(), QProcess::NormalExit);
    // Exit code 1 with a normal exit, not a crash.
    QCOMPARE(console.exitCode(), 1);
    // The console takes at least 900 ms before ending.
    QVERIFY2(elapsed >= 900, qPrintable(QString::number(elapsed)));
    // The warning goes to standard error.
    QVERIFY(console.readAllStandardError().contains("An instance of the application is already running!"));
}

QTEST_MAIN(TestAdminMainWindow)
#include "tst_mainwindow.moc"
