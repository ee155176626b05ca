/*
 * Checks ElectrodeReplaces, a table of eight channel indices 0 to 7 in which entry i names the
 * channel that electrode i is fed from. The tests cover parsing text, loading and saving
 * temp/electrode_replaces.txt under a work folder, and the log lines that load writes. Input that
 * parse or load rejects leaves the identity table rather than any table held before. Log lines go
 * to the logger handed in, and a null logger is accepted.
 */
#include "common/eeg/ElectrodeReplaces.h"
#include "support/ServerFixture.h"
#include "support/TempWorkDir.h"

#include <QDir>
#include <QtTest>

class TestElectrodeReplaces : public QObject
{
    Q_OBJECT

private slots:
    void parsesOnlyEightIntegersFromZeroToSeven_data();
    void parsesOnlyEightIntegersFromZeroToSeven();
    void fileInTempFolderIsReadAndLogged();
    void missingFileKeepsIdentitySilently();
    void rejectedFileIsWarnedAndLeavesIdentity();
    void savedTableIsReadBack();
};

void TestElectrodeReplaces::parsesOnlyEightIntegersFromZeroToSeven_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QList<int>>("table");

    const QList<int> identity{0, 1, 2, 3, 4, 5, 6, 7};
    // Accepted input has at least eight non-empty lines, each a decimal 0 to 7. Lines past the
    // eighth are not checked, values may repeat, empty lines are skipped and \r\n line ends are
    // allowed.
    QTest::newRow("eight lines") << "7\n6\n5\n4\n3\n2\n1\n0\n" << true << QList<int>{7, 6, 5, 4, 3, 2, 1, 0};
    QTest::newRow("windows line ends") << "0\r\n1\r\n5\r\n3\r\n4\r\n5\r\n6\r\n7\r\n" << true
                                       << QList<int>{0, 1, 5, 3, 4, 5, 6, 7};
    QTest::newRow("ten lines use the first eight") << "1\n1\n2\n3\n4\n5\n6\n7\n9\n12\n" << true
                                                   << QList<int>{1, 1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("empty lines skipped") << "\n0\n\n1\n2\n3\n4\n5\n6\n2\n" << true
                                         << QList<int>{0, 1, 2, 3, 4, 5, 6, 2};
    // Rejected input has fewer than eight values, a value outside 0..7, a sign, a name or a hex
    // prefix; each rejection must leave the identity table.
    QTest::newRow("seven lines") << "0\n1\n2\n3\n4\n5\n6\n" << false << identity;
    QTest::newRow("value eight") << "0\n1\n2\n3\n4\n5\n6\n8\n" << false << identity;
    QTest::newRow("negative value") << "0\n1\n2\n-1\n4\n5\n6\n7\n" << false << identity;
    QTest::newRow("not a number") << "0\n1\n2\nPz\n4\n5\n6\n7\n" << false << identity;
    QTest::newRow("hexadecimal") << "0\n1\n2\n0x3\n4\n5\n6\n7\n" << false << identity;
    QTest::newRow("empty") << "" << false << identity;
}

void TestElectrodeReplaces::parsesOnlyEightIntegersFromZeroToSeven()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QList<int>, table);

    ElectrodeReplaces replaces;
    // A table read before must not survive a rejected one.
    QVERIFY(replaces.parse(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n0\n"), nullptr));
    QCOMPARE(replaces.parse(text, nullptr), accepted);
    const auto& got = replaces.table();
    // The table is copied into a QList so it compares against the QList<int> column whatever
    // container table() returns.
    QCOMPARE(QList<int>(got.begin(), got.end()), table);
}

void TestElectrodeReplaces::fileInTempFolderIsReadAndLogged()
{
    TempWorkDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("temp")));
    // load reads the file from the temp subfolder of the folder it is given, so that subfolder is
    // made first.
    QVERIFY(dir.write(QStringLiteral("temp/electrode_replaces.txt"), "0\n1\n5\n3\n4\n5\n6\n7\n"));
    ServerFixture::LogCapture log;
    ElectrodeReplaces replaces;
    QVERIFY(replaces.load(dir.path(), log.logger()));
    QCOMPARE(replaces.at(2), 5);
    // isReplaced is true where an entry differs from its own index: entry 2 holds 5, while entry 5
    // still holds 5.
    QVERIFY(replaces.isReplaced(2));
    QVERIFY(!replaces.isReplaced(5));
    const QString text = log.text();
    // The log carries the loaded values one per line, then each changed entry as a tab, the index,
    // "=>" and the source channel.
    QVERIFY(text.contains(QStringLiteral("Загрузили список замен каналов электродов:\n0\n1\n5")));
    QVERIFY(text.contains(QStringLiteral("\t2=>5\n")));
}

void TestElectrodeReplaces::missingFileKeepsIdentitySilently()
{
    TempWorkDir dir;
    ServerFixture::LogCapture log;
    ElectrodeReplaces replaces;
    // With no file, load returns false, creates the temp folder itself and logs no line with the
    // replacement wording.
    QVERIFY(!replaces.load(dir.path(), log.logger()));
    QVERIFY(QDir(dir.filePath(QStringLiteral("temp"))).exists());
    QVERIFY(replaces.table() == ElectrodeReplaces::identity());
    QVERIFY(!log.text().contains(QStringLiteral("замен")));
}

void TestElectrodeReplaces::rejectedFileIsWarnedAndLeavesIdentity()
{
    TempWorkDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("temp")));
    QVERIFY(dir.write(QStringLiteral("temp/electrode_replaces.txt"), "0\n1\n99\n3\n4\n5\n6\n7\n"));
    ServerFixture::LogCapture log;
    ElectrodeReplaces replaces;
    // A single value of 99 rejects the whole file: load returns false, keeps the identity table
    // and logs a warning.
    QVERIFY(!replaces.load(dir.path(), log.logger()));
    QVERIFY(replaces.table() == ElectrodeReplaces::identity());
    QVERIFY(log.text().contains(QStringLiteral("***WARNING!!! Список замен каналов электродов не принят")));
}

void TestElectrodeReplaces::savedTableIsReadBack()
{
    TempWorkDir dir;
    ElectrodeReplaces written;
    // setTable refuses an entry of 8 but accepts repeated entries; save writes the eight values
    // one per line, each ending in \n.
    QVERIFY(!written.setTable({{0, 1, 8, 3, 4, 5, 6, 7}}));
    QVERIFY(written.setTable({{1, 1, 2, 3, 4, 5, 7, 7}}));
    QString failure;
    QVERIFY(written.save(dir.path(), &failure));
    QCOMPARE(dir.read(QStringLiteral("temp/electrode_replaces.txt")), QByteArray("1\n1\n2\n3\n4\n5\n7\n7\n"));
    ElectrodeReplaces read;
    // Reading back with a null logger gives the same table, so save and load agree on the format.
    QVERIFY(read.load(dir.path(), nullptr));
    QCOMPARE(read.table(), written.table());
}

QTEST_GUILESS_MAIN(TestElectrodeReplaces)
#include "tst_electrodereplaces.moc"
