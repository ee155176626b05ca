/*
 * Tests the console's update check end to end: numeric version comparison, reading of the update
 * description, which servers and version texts are accepted, and the whole path from a description
 * served by a local HTTP peer through download, digest check and launch of the installer. Each
 * scenario builds a Console, which points TMPDIR at a folder of its own, records critical messages
 * and exit codes instead of showing or acting on them, and serves scripted replies. Every test
 * registers its replies before Console::start, which builds the window with the update check
 * forced. An Operator polls the top-level windows every 20 ms, confirms message boxes and records
 * or cancels the update dialog, while the tests wait with QTRY on the recorded exits, messages,
 * request counts and the marker file the script writes.
 */
#include "ConsoleTestKit.h"

#include "admin/console/SennovaraLauncher.h"
#include "admin/console/UpdateDescription.h"
#include "admin/console/UpdateDialog.h"
#include "common/platform/CriticalMessage.h"
#include "support/ClosingPeer.h"
#include "support/TempWorkDir.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ConsoleTestKit;

namespace {

// Upper bound for each QTRY wait below; a passing condition returns at once, so only failures run
// this long.
constexpr int WaitMs = 15000;
// Both paths are what the update peer answers and what count() is asked about, showing whether the
// description and the installer were requested.
const QByteArray DescriptionPath = "/media/update/config.xml";
const QByteArray InstallerPath = "/media/update/SennovaraSetup.exe";

QByteArray description(const QByteArray& version, const QByteArray& md5)
{
    return "<?xml version=\"1.0\"?><update><version>" + version + "</version><md5_hash>" + md5
           + "</md5_hash><ubuntu_md5_hash>abc</ubuntu_md5_hash></update>";
}

QByteArray md5Of(const QByteArray& bytes)
{
    // toHex() gives lower-case hex; the upper-case row turns this into the same digest differing
    // only in case.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

// Plays the operator in front of the modal windows of the update: confirms the information
// box, watches the download dialog and presses its Cancel when asked to.
class Operator : public QObject
{
public:
    QStringList boxTitles;
    QStringList dialogTitles;
    QStringList progressTexts;
    // Overwritten on every poll while the dialog is visible, with the frame count of the movie on
    // labelWait when it has one.
    int animationFrames = 0;
    // Both flags are read on every poll, so the click or key is repeated for as long as the dialog
    // stays visible.
    bool cancel = false;
    bool escape = false;

    Operator()
    {
        // Started in the constructor, so polling runs before Console::start and catches windows
        // shown during startup.
        m_Timer.setInterval(20);
        QObject::connect(&m_Timer, &QTimer::timeout, this, [this] { look(); });
        m_Timer.start();
    }

private:
    void look()
    {
        // A modal box or dialog runs a nested event loop, which still delivers this timer, so the
        // scan keeps working while it is open.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible())
                continue;
            if (auto* box = qobject_cast<QMessageBox*>(widget)) {
                boxTitles << box->windowTitle();
                // Clicking OK closes the box, so it is normally seen on one poll only; the tests
                // compare the whole title list.
                box->button(QMessageBox::Ok)->click();
            } else if (auto* dialog = qobject_cast<UpdateDialog*>(widget)) {
                // The dialog stays open across many polls; only its first title is kept.
                if (dialogTitles.isEmpty())
                    dialogTitles << dialog->windowTitle();
                if (const QMovie* movie = dialog->findChild<QLabel*>(QStringLiteral("labelWait"))->movie())
                    animationFrames = movie->frameCount();
                const QString text = dialog->labelInfo()->text();
                // Only changes are appended, giving the sequence of distinct texts that the
                // download test matches against its pattern.
                if (progressTexts.isEmpty() || progressTexts.last() != text)
                    progressTexts << text;
                if (cancel)
                    dialog->pushButton()->click();
                if (escape)
                    QTest::keyClick(dialog, Qt::Key_Escape);
            }
        }
    }

    QTimer m_Timer;
};

// The console with its server and the update server on this machine, the temporary files in a
// folder of the test's own and the messages and the exit recorded.
struct Console
{
    // Holds the marker file the script appends to.
    TempWorkDir dir;
    // Becomes TMPDIR for the window's lifetime, so downloaded installers land here and
    // installerFiles() can list them.
    QTemporaryDir temp;
    HttpPeer server;
    HttpPeer updates;
    // Saved before TMPDIR is overwritten and put back in the destructor.
    QByteArray previousTmp;
    // Texts passed to the CriticalMessage handler; failing updates expect exactly one.
    QStringList messages;
    // Codes the console asks to exit with; the process itself keeps running.
    QList<int> exits;
    // Exists only once the downloaded script has run.
    QString marker;
    std::unique_ptr<MainWindow> window;

    Console()
    {
        previousTmp = qgetenv("TMPDIR");
        // Set before start() builds the window, so every download of this test goes into temp.
        qputenv("TMPDIR", temp.path().toLocal8Bit());
        marker = dir.filePath(QStringLiteral("installer.started"));
        // The handler captures this; the destructor clears it before the Console and its lists go
        // away.
        CriticalMessage::SetHandler([this](const QString&, const QString& text) { messages << text; });
    }
    ~Console()
    {
        // The window goes first, while the handler and TMPDIR still belong to this test, so
        // anything it does while closing is still recorded here.
        window.reset();
        CriticalMessage::SetHandler({});
        qputenv("TMPDIR", previousTmp);
    }

    // A shell script standing in for the installer: appends its arguments to the marker file.
    QByteArray installer() const
    {
        // printf writes each argument on its own line, so one argument "/SILENT" leaves the marker
        // holding exactly "/SILENT\n".
        return "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + marker.toLocal8Bit() + "'\n";
    }

    // Starts both peers, serves an empty classifier list on the main server, writes the config
    // pointing at it and builds the window; returns false, leaving window empty, when a peer or
    // the config fails.
    bool start(ProgramConfig config = localConfig(), QStringList arguments = {},
               const std::function<void(UpdaterSettings&)>& adjust = {})
    {
        // Short-circuits: the update peer is not started when the main one fails.
        if (!server.start() || !updates.start())
            return false;
        serveConsole(server, classifierList({}));
        config.m_WebServerAddress = server.url();
        if (!writeConfig(config))
            return false;
        ConsoleSetup setup;
        setup.arguments = QStringList{QStringLiteral("SennovaraAdmin")} + arguments;
        setup.forceUpdateCheck = true;
        setup.wlan = new FixedWlanReport(QString());
        setup.exit = [this](int code) { exits << code; };
        setup.updater.baseUrl = updates.url();
        // Well above the slow answers of the tests that need no stall.
        setup.updater.stallSeconds = 10;
        // Applied after the defaults, so a test can override baseUrl, stallSeconds or the limits.
        if (adjust)
            adjust(setup.updater);
        window = std::make_unique<MainWindow>(setup);
        window->ShowScreen(1);
        return true;
    }

    QStringList installerFiles() const
    {
        // Matches any prefix, since the saved file carries a name of its own before
        // "SennovaraSetup_".
        return QDir(temp.path()).entryList({QStringLiteral("*SennovaraSetup_*")}, QDir::Files);
    }
};

} // namespace

class TestUpdater : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void versionsCompareNumerically_data();
    void versionsCompareNumerically();
    void descriptionReading_data();
    void descriptionReading();
    void serversAndVersionsAccepted_data();
    void serversAndVersionsAccepted();
    void newerReleaseIsDownloadedCheckedAndStarted();
    void noNewerReleaseLetsTheStartWindowCheck_data();
    void noNewerReleaseLetsTheStartWindowCheck();
    void failedUpdateIsShownAndTheConsoleGoesOn_data();
    void failedUpdateIsShownAndTheConsoleGoesOn();
    void cancelEndsTheConsoleWithoutInstalling_data();
    void cancelEndsTheConsoleWithoutInstalling();
    void switchedOffOrEmulatedAsksNothing_data();
    void switchedOffOrEmulatedAsksNothing();
    void silentUpdateServerLeavesTheWindowWorking();
    void closingDuringTheCheckDoesNotWaitForTheServer();
};

void TestUpdater::initTestCase()
{
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.13.1"));
}

void TestUpdater::cleanup()
{
    // Runs deferred deletes left by the test so objects removed with deleteLater do not outlive
    // it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void TestUpdater::versionsCompareNumerically_data()
{
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("remote");
    QTest::addColumn<bool>("newer");
    QTest::newRow("next minor") << "1.0.13.1" << "1.0.14.0" << true;
    QTest::newRow("same") << "1.0.13.1" << "1.0.13.1" << false;
    QTest::newRow("older") << "1.0.13.1" << "1.0.12.99" << false;
    // Expected not newer even though 1 in the second part exceeds 0.
    QTest::newRow("fewer parts") << "1.0.13.1" << "1.1" << false;
    // Part by part, 10 > 9, where a text comparison would put "10" before "9".
    QTest::newRow("numeric, not textual") << "1.0.13.9" << "1.0.13.10" << true;
    QTest::newRow("major decides before minor") << "2.0.0.0" << "1.9.9.9" << false;
    QTest::newRow("no remote") << "1.0.13.1" << "" << false;
    QTest::newRow("no local version") << "" << "1.0.14.0" << false;
    QTest::newRow("text part counts as 0") << "1.0.13.1" << "1.0.13.x" << false;
}

void TestUpdater::versionsCompareNumerically()
{
    QFETCH(QString, local);
    QFETCH(QString, remote);
    QFETCH(bool, newer);
    QCOMPARE(SennovaraLauncher::IsNewerVersion(local, remote), newer);
}

void TestUpdater::descriptionReading_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("md5");
    QTest::addColumn<QString>("ubuntuMd5");
    QTest::newRow("all three") << description("1.0.14.0", "0123abcd") << "1.0.14.0" << "0123abcd" << "abc";
    QTest::newRow("nested anywhere") << QByteArray("<a><b><version>2.0.0.0</version></b><c><md5_hash>ff</md5_hash></c></a>")
                                     << "2.0.0.0" << "ff" << "";
    // With two version elements, the later value is the one kept.
    QTest::newRow("later overrides") << QByteArray("<a><version>1.0.0.1</version><version>1.0.0.2</version></a>")
                                     << "1.0.0.2" << "" << "";
    // A child element inside version leaves the version empty.
    QTest::newRow("element after the tag") << QByteArray("<a><version><b>1.0.0.1</b></version></a>") << "" << "" << "";
    // The </a> closes while md5_hash is open; values read before that are kept and the later
    // version 9 is never reached.
    QTest::newRow("stops at an error") << QByteArray("<a><version>1.0.0.3</version><md5_hash>aa</a><version>9</version>")
                                       << "1.0.0.3" << "aa" << "";
    QTest::newRow("not xml") << QByteArray("version 1.0.0.4") << "" << "" << "";
}

void TestUpdater::descriptionReading()
{
    QFETCH(QByteArray, xml);
    const UpdateDescription read = ParseUpdateDescription(xml);
    QTEST(read.version, "version");
    QTEST(read.md5, "md5");
    QTEST(read.ubuntuMd5, "ubuntuMd5");
}

void TestUpdater::serversAndVersionsAccepted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("server");
    QTest::addColumn<bool>("version");
    QTest::newRow("https") << "https://update.example.org" << true << false;
    QTest::newRow("http loopback") << "http://127.0.0.1:8080" << true << false;
    QTest::newRow("http localhost") << "http://localhost:8080" << true << false;
    QTest::newRow("http elsewhere") << "http://192.0.2.1" << false << false;
    QTest::newRow("ftp") << "ftp://127.0.0.1" << false << false;
    // A plain version has exactly four non-negative numeric parts and nothing else.
    QTest::newRow("plain version") << "1.0.14.0" << false << true;
    QTest::newRow("version with slash") << "1.0.14.0/../x" << false << false;
    QTest::newRow("three numbers") << "1.0.14" << false << false;
    QTest::newRow("signed") << "1.0.-14.0" << false << false;
}

void TestUpdater::serversAndVersionsAccepted()
{
    QFETCH(QString, text);
    QTEST(SennovaraLauncher::IsAcceptableServer(text), "server");
    QTEST(IsPlainVersion(text), "version");
}

void TestUpdater::newerReleaseIsDownloadedCheckedAndStarted()
{
    Console console;
    const QByteArray installer = console.installer();
    // The fourth field is the delay before the answer in milliseconds; the description comes at
    // once.
    console.updates.reply("GET", DescriptionPath, {200, description("1.0.14.0", md5Of(installer)), "text/xml", 0});
    // Slow enough for the dialog to show its progress.
    console.updates.reply("GET", InstallerPath, {200, installer, "application/octet-stream", 1200});
    Operator person;
    QVERIFY(console.start());

    // After the installer is started the console asks to exit with code 0, recorded here.
    QTRY_COMPARE_WITH_TIMEOUT(console.exits, QList<int>{0}, WaitMs);
    QCOMPARE(person.boxTitles, QStringList{QStringLiteral("Внимание")});
    QCOMPARE(person.dialogTitles, QStringList{QStringLiteral("Обновление...")});
    // The waiting animation ships with the console.
    QCOMPARE(person.animationFrames, 8);
    // At least one polled text must match the download progress pattern; the failure message lists
    // all of them.
    QVERIFY2(!person.progressTexts.filter(QRegularExpression(QStringLiteral("^Загружено \\S+ из \\S+ МБайт$"))).isEmpty(),
             qPrintable(person.progressTexts.join(QLatin1Char('|'))));
    // Beside the temporary folder, named after it.
    const QStringList files = console.installerFiles();
    QCOMPARE(files.size(), 1);
    QVERIFY(files.first().endsWith(QStringLiteral("SennovaraSetup_1.0.14.0.exe")));
    QVERIFY(files.first() != QStringLiteral("SennovaraSetup_1.0.14.0.exe"));
    QFile saved(QDir(console.temp.path()).filePath(files.first()));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The saved file holds exactly the served bytes.
    QCOMPARE(saved.readAll(), installer);
    QTRY_COMPARE_WITH_TIMEOUT(console.dir.read(QStringLiteral("installer.started")), QByteArray("/SILENT\n"), WaitMs);
    QVERIFY(console.messages.isEmpty());
    // Downloaded exactly once.
    QCOMPARE(console.updates.count(InstallerPath), 1);
}

void TestUpdater::noNewerReleaseLetsTheStartWindowCheck_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::newRow("same release") << QByteArray("1.0.13.1");
    QTest::newRow("fewer parts") << QByteArray("1.1");
    QTest::newRow("no description") << QByteArray();
}

void TestUpdater::noNewerReleaseLetsTheStartWindowCheck()
{
    QFETCH(QByteArray, version);
    Console console;
    // The "no description" row registers no reply for the description path at all.
    if (!version.isEmpty())
        console.updates.reply("GET", DescriptionPath, {200, description(version, "00"), "text/xml", 0});
    Operator person;
    QVERIFY(console.start());
    // The main server is asked only after the update check is done, so the start window's check
    // follows it.
    QTRY_VERIFY_WITH_TIMEOUT(console.window->IsStartupCheckDone(), WaitMs);
    QCOMPARE(console.updates.count(DescriptionPath), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!console.server.requests().isEmpty(), WaitMs);
    QCOMPARE(console.updates.count(InstallerPath), 0);
    QVERIFY(person.boxTitles.isEmpty());
    QVERIFY(console.exits.isEmpty());
    QVERIFY(console.installerFiles().isEmpty());
}

void TestUpdater::failedUpdateIsShownAndTheConsoleGoesOn_data()
{
    QTest::addColumn<QByteArray>("version");
    // Empty: the stand-in's own digest.
    QTest::addColumn<QByteArray>("md5");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<QString>("server");
    QTest::addColumn<int>("downloads");
    // 1 MiB, well above the script's size, so only the "oversized" row hits the limit.
    const qint64 big = 1 << 20;
    QTest::newRow("other digest") << QByteArray("1.0.14.0") << md5Of("other") << 0 << big << QString() << 1;
    // The digest of the right bytes in upper case is still expected to fail.
    QTest::newRow("upper-case digest") << QByteArray("1.0.14.0") << QByteArray("UPPER") << 0 << big << QString() << 1;
    // A 4 s hold with stallSeconds set to 1 below ends the download before any byte arrives.
    QTest::newRow("stalled") << QByteArray("1.0.14.0") << QByteArray() << 4000 << big << QString() << 1;
    // 16 bytes is less than the script, so the size limit ends the download.
    QTest::newRow("oversized") << QByteArray("1.0.14.0") << QByteArray() << 0 << qint64(16) << QString() << 1;
    // Zero downloads: the version is rejected before the installer is requested.
    QTest::newRow("version with a slash") << QByteArray("1.0.14.0/x") << QByteArray() << 0 << big << QString() << 0;
    // Zero downloads on the local update peer: http to another machine is refused as the update
    // server.
    QTest::newRow("http elsewhere") << QByteArray("1.0.14.0") << QByteArray() << 0 << big
                                    << QStringLiteral("http://192.0.2.1:9") << 0;
}

void TestUpdater::failedUpdateIsShownAndTheConsoleGoesOn()
{
    QFETCH(QByteArray, version);
    QFETCH(QByteArray, md5);
    QFETCH(int, delayMs);
    QFETCH(qint64, maxBytes);
    QFETCH(QString, server);
    QFETCH(int, downloads);
    Console console;
    const QByteArray installer = console.installer();
    // "UPPER" and an empty digest are placeholders resolved here from the script's bytes.
    if (md5 == "UPPER")
        md5 = md5Of(installer).toUpper();
    else if (md5.isEmpty())
        md5 = md5Of(installer);
    console.updates.reply("GET", DescriptionPath, {200, description(version, md5), "text/xml", 0});
    console.updates.reply("GET", InstallerPath, {200, installer, "application/octet-stream", delayMs});
    Operator person;
    QVERIFY(console.start(localConfig(), {}, [&](UpdaterSettings& settings) {
        settings.installerMaxBytes = maxBytes;
        // The held answer is the stall: one second without a byte ends the download.
        if (delayMs > 0)
            settings.stallSeconds = 1;
        if (!server.isEmpty())
            settings.baseUrl = server;
    }));
    QTRY_VERIFY_WITH_TIMEOUT(console.window->IsStartupCheckDone(), WaitMs);
    // Each failure shows exactly one critical message and the console goes on to its server check.
    QCOMPARE(console.messages.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!console.server.requests().isEmpty(), WaitMs);
    QVERIFY(console.exits.isEmpty());
    QCOMPARE(console.updates.count(InstallerPath), downloads);
    QVERIFY(!QFileInfo::exists(console.marker));
}

void TestUpdater::cancelEndsTheConsoleWithoutInstalling_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel button") << false;
    QTest::newRow("Escape key") << true;
}

void TestUpdater::cancelEndsTheConsoleWithoutInstalling()
{
    QFETCH(bool, escape);
    Console console;
    const QByteArray installer = console.installer();
    console.updates.reply("GET", DescriptionPath, {200, description("1.0.14.0", md5Of(installer)), "text/xml", 0});
    // The 15 s hold keeps the download running until the Operator cancels it; stallSeconds 30
    // keeps the stall limit from ending it first.
    console.updates.reply("GET", InstallerPath, {200, installer, "application/octet-stream", 15000});
    Operator person;
    person.cancel = !escape;
    person.escape = escape;
    QVERIFY(console.start(localConfig(), {}, [](UpdaterSettings& settings) { settings.stallSeconds = 30; }));
    // Timed from the dialog, which the operator cancels at once, not from the start: a loaded
    // machine may take many seconds to start the console.
    QTRY_VERIFY_WITH_TIMEOUT(!person.dialogTitles.isEmpty(), WaitMs);
    QElapsedTimer clock;
    clock.start();
    QTRY_COMPARE_WITH_TIMEOUT(console.exits, QList<int>{0}, WaitMs);
    // Ended by the Cancel, not by the server's late answer; a Cancel that came before the
    // download started is not forgotten when it starts.
    QVERIFY(clock.elapsed() < 12000);
    QVERIFY(console.updates.count(InstallerPath) <= 1);
    QVERIFY(!QFileInfo::exists(console.marker));
    QVERIFY(console.messages.isEmpty());
    // A cancelled update ends the console without going on to the start window's check.
    QVERIFY(!console.window->IsStartupCheckDone());
}

void TestUpdater::switchedOffOrEmulatedAsksNothing_data()
{
    QTest::addColumn<bool>("noUpdates");
    QTest::addColumn<bool>("emulation");
    QTest::newRow("-noupdates") << true << false;
    QTest::newRow("web-service emulation") << false << true;
}

void TestUpdater::switchedOffOrEmulatedAsksNothing()
{
    QFETCH(bool, noUpdates);
    QFETCH(bool, emulation);
    Console console;
    console.updates.reply("GET", DescriptionPath, {200, description("1.0.14.0", "00"), "text/xml", 0});
    ProgramConfig config = localConfig();
    config.m_WebEmulator = emulation ? 1 : 0;
    // Collects the log, where the abandoned check leaves its line.
    LogTail log;
    // An operator, so that an update wrongly offered ends the test instead of waiting for OK.
    Operator person;
    // The emulations are taken from the settings only with -debugtab.
    QVERIFY(console.start(config, noUpdates ? QStringList{QStringLiteral("-noupdates")}
                                            : QStringList{QStringLiteral("-debugtab")}));
    const QString abandoned = QStringLiteral("Проверка обновлений прервана по причине использования эмуляции веб-сервиса");
    if (noUpdates) {
        // With -noupdates the check counts as done at once and the main server is asked.
        QTRY_VERIFY_WITH_TIMEOUT(console.window->IsStartupCheckDone(), WaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!console.server.requests().isEmpty(), WaitMs);
        QVERIFY(!log.text().contains(abandoned));
    } else {
        // With emulation the check is abandoned with a log line and never counted as done.
        QTRY_VERIFY_WITH_TIMEOUT(log.text().contains(abandoned), WaitMs);
        QVERIFY(!console.window->IsStartupCheckDone());
    }
    // In both rows the update server receives no request at all.
    QCOMPARE(console.updates.requests().size(), 0);
    QVERIFY(console.exits.isEmpty());
    QVERIFY(person.boxTitles.isEmpty());
}

void TestUpdater::silentUpdateServerLeavesTheWindowWorking()
{
    Console console;
    ClosingPeer silent;
    silent.setSilent(true);
    QVERIFY(silent.start());
    Operator person;
    QVERIFY(console.start(localConfig(), {}, [&](UpdaterSettings& settings) {
        settings.baseUrl = silent.url();
        // 3 s limit for the description, so the check ends within the wait and counts as no newer
        // release.
        settings.descriptionTimeoutMs = 3000;
    }));
    QTRY_VERIFY_WITH_TIMEOUT(silent.connections() >= 1, WaitMs);
    StartWindow* start = startWindow(*console.window);
    QVERIFY(start);
    // Measures the GUI thread's timer ticks while the description request waits.
    GuiThreadWatch gaps;
    QTRY_VERIFY_WITH_TIMEOUT(console.window->IsStartupCheckDone(), WaitMs);
    // No gap of 250 ms or more and at least 50 ticks show the event loop kept running throughout
    // the 3 s wait.
    QVERIFY2(gaps.longestGapMs() < 250, qPrintable(QString::number(gaps.longestGapMs())));
    QVERIFY(gaps.ticks() >= 50);
    // A server that never answers counts as no newer release: the start window's server check
    // follows, and nothing is shown or downloaded.
    QTRY_VERIFY_WITH_TIMEOUT(!console.server.requests().isEmpty(), WaitMs);
    QVERIFY(person.boxTitles.isEmpty());
    QVERIFY(console.messages.isEmpty());
    QVERIFY(console.exits.isEmpty());
    QVERIFY(console.installerFiles().isEmpty());
}

void TestUpdater::closingDuringTheCheckDoesNotWaitForTheServer()
{
    Console console;
    ClosingPeer silent;
    silent.setSilent(true);
    QVERIFY(silent.start());
    QVERIFY(console.start(localConfig(), {}, [&](UpdaterSettings& settings) {
        settings.baseUrl = silent.url();
        // 20 s, far above the 5 s bound below, so closing cannot simply wait the request out.
        settings.descriptionTimeoutMs = 20000;
    }));
    QTRY_VERIFY_WITH_TIMEOUT(silent.connections() >= 1, WaitMs);
    QElapsedTimer clock;
    clock.start();
    // Destroying the window while the description request is pending must return within 5 s.
    console.window.reset();
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
}

QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
