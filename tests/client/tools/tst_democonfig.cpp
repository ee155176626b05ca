/*
 * Runs the demo configuration program as a separate process with a work folder and a classifier
 * port, then loads the config.cfg it wrote through ProgramConfig. A fresh folder gets every
 * emulator on and a loopback classifier. An existing file keeps its other settings but has its
 * classifier address, port and HTTP use overwritten. A chat port held by another socket is swapped
 * for a free one. Bad arguments end with exit code 2 before any file is written.
 */
#include "common/config/ProgramConfig.h"
#include "support/TempWorkDir.h"

#include <QProcess>
#include <QUdpSocket>
#include <QtTest>

namespace {

// A timeout or a crash returns -1, which can never match the expected exit codes 0 or 2.
int runDemoConfig(const QStringList& arguments)
{
    QProcess program;
    program.start(QStringLiteral(SENNOVARA_DEMO_CONFIG_EXE), arguments);
    if (!program.waitForFinished(30000) || program.exitStatus() != QProcess::NormalExit)
        return -1;
    return program.exitCode();
}

} // namespace

// The configuration that the run command writes for the client and the demo classifier.
class TestDemoConfig : public QObject
{
    Q_OBJECT

private slots:
    void freshFolderGetsEmulationAndTheClassifierPort();
    void existingSettingsStayAndTheClassifierMoves();
    void takenClientPortIsReplacedByAFreeOne();
    void badArgumentsWriteNothing_data();
    void badArgumentsWriteNothing();
};

void TestDemoConfig::freshFolderGetsEmulationAndTheClassifierPort()
{
    TempWorkDir dir;
    const QString work = dir.filePath(QStringLiteral("run"));
    // The "run" folder does not exist beforehand; loading the file from it afterwards shows the
    // program created it.
    QCOMPARE(runDemoConfig({work, QStringLiteral("47123")}), 0);
    ProgramConfig config;
    QVERIFY(config.Load(work + QStringLiteral("/config.cfg")));
    QCOMPARE(config.m_EegEmulator, 1);
    QCOMPARE(config.m_WebEmulator, 1);
    QCOMPARE(config.m_ClassificationEmulator, 1);
    QCOMPARE(config.m_UseHTTP, 0);
    QCOMPARE(config.m_ClassificatorIp, QStringLiteral("127.0.0.1"));
    QCOMPARE(config.m_ClassificatorPort, 47123);
}

void TestDemoConfig::existingSettingsStayAndTheClassifierMoves()
{
    TempWorkDir dir;
    ProgramConfig before;
    before.ResetToDefaults(true);
    before.m_Login = QStringLiteral("anna");
    before.m_EegEmulator = 1;
    before.m_UseHTTP = 1;
    before.m_ClassificatorIp = QStringLiteral("10.1.2.3");
    before.m_ClassificatorPort = 8090;
    // This saved file stands for a user's earlier configuration, with a login, HTTP on and a
    // remote classifier.
    QVERIFY(before.Save(dir.filePath(QStringLiteral("config.cfg"))));

    QCOMPARE(runDemoConfig({dir.path(), QStringLiteral("50001")}), 0);
    ProgramConfig after;
    QVERIFY(after.Load(dir.filePath(QStringLiteral("config.cfg"))));
    QCOMPARE(after.m_Login, QStringLiteral("anna"));
    QCOMPARE(after.m_ClassificatorIp, QStringLiteral("127.0.0.1"));
    QCOMPARE(after.m_ClassificatorPort, 50001);
    // The demo classifier answers over UDP only.
    QCOMPARE(after.m_UseHTTP, 0);
}

void TestDemoConfig::takenClientPortIsReplacedByAFreeOne()
{
    TempWorkDir dir;
    QUdpSocket holder;
    // The socket keeps the port bound, so the chat port saved below is taken while the program
    // runs.
    QVERIFY(holder.bind(QHostAddress(QHostAddress::LocalHost), 0));
    ProgramConfig before;
    before.ResetToDefaults(true);
    before.m_ChatIp = QStringLiteral("127.0.0.1");
    before.m_ChatPort = holder.localPort();
    QVERIFY(before.Save(dir.filePath(QStringLiteral("config.cfg"))));

    QCOMPARE(runDemoConfig({dir.path(), QStringLiteral("50002")}), 0);
    ProgramConfig after;
    QVERIFY(after.Load(dir.filePath(QStringLiteral("config.cfg"))));
    QVERIFY(after.m_ChatPort != holder.localPort());
    // The replacement must be a real port number in the range 1 to 65535.
    QVERIFY(after.m_ChatPort > 0 && after.m_ChatPort <= 65535);
}

void TestDemoConfig::badArgumentsWriteNothing_data()
{
    QTest::addColumn<QStringList>("extra");
    // Ports 0 and 65536 fall outside 1 to 65535, "80x" does not read as a whole number, and a
    // third argument is one too many.
    QTest::newRow("port 0") << QStringList{QStringLiteral("0")};
    QTest::newRow("port too large") << QStringList{QStringLiteral("65536")};
    QTest::newRow("not a number") << QStringList{QStringLiteral("80x")};
    QTest::newRow("too many") << QStringList{QStringLiteral("8090"), QStringLiteral("1")};
}

void TestDemoConfig::badArgumentsWriteNothing()
{
    QFETCH(QStringList, extra);
    TempWorkDir dir;
    // Exit code 2 marks rejected arguments, and the folder must still hold no config file.
    QCOMPARE(runDemoConfig(QStringList{dir.path()} + extra), 2);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("config.cfg"))));
}

QTEST_GUILESS_MAIN(TestDemoConfig)
#include "tst_democonfig.moc"
