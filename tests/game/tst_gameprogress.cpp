/*
 * Tests GameProgress::read and GameProgress::save on a progress file inside a fresh TempWorkDir
 * per test. The read cases show that read clamps stored digits to the range 0 to 5. Missing,
 * malformed, empty or int-overflowing content reads as 0, not as the last stage. The save cases
 * check that save replaces the file's old content with the stage digits alone. They also check
 * that a failed save returns false and writes a warning through the logger it was given.
 */
#include "game/GameProgress.h"
#include "support/ServerFixture.h"
#include "support/TempWorkDir.h"

#include <QtTest>

// The stage reached, kept in progress.dat between runs.
class TestGameProgress : public QObject
{
    Q_OBJECT

private slots:
    void storedStageIsReadAndClamped_data();
    void storedStageIsReadAndClamped();
    void missingFileStartsAtTheFirstStage();
    void saveReplacesTheFileWithTheDigitsAlone();
    void failedSaveIsLoggedAndKeepsTheOldFile();
};

void TestGameProgress::storedStageIsReadAndClamped_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("stage");
    QTest::newRow("stage 3") << QByteArray("3") << 3;
    QTest::newRow("final") << QByteArray("5") << 5;
    // 7 reads as 5, so 5 is the highest stage read returns.
    QTest::newRow("beyond the last") << QByteArray("7") << 5;
    QTest::newRow("negative") << QByteArray("-2") << 0;
    QTest::newRow("not a number") << QByteArray("abc") << 0;
    QTest::newRow("empty") << QByteArray() << 0;
    // Digits past the int range read as 0, not clamped to 5 like "beyond the last".
    QTest::newRow("beyond int") << QByteArray("99999999999999999999") << 0;
    QTest::newRow("far too long") << QByteArray(1000, '1') << 0;
}

void TestGameProgress::storedStageIsReadAndClamped()
{
    QFETCH(QByteArray, content);
    QFETCH(int, stage);
    TempWorkDir dir;
    QVERIFY(dir.write(QStringLiteral("progress.dat"), content));
    QCOMPARE(GameProgress::read(dir.filePath(QStringLiteral("progress.dat"))), stage);
}

void TestGameProgress::missingFileStartsAtTheFirstStage()
{
    TempWorkDir dir;
    QCOMPARE(GameProgress::read(dir.filePath(QStringLiteral("progress.dat"))), 0);
}

void TestGameProgress::saveReplacesTheFileWithTheDigitsAlone()
{
    TempWorkDir dir;
    const QString path = dir.filePath(QStringLiteral("progress.dat"));
    // The old content is longer and ends in a newline, so reading back exactly "4" shows save
    // truncates rather than overwriting in place.
    QVERIFY(dir.write(QStringLiteral("progress.dat"), "12345\n"));
    // A null logger is allowed when the save is expected to succeed.
    QVERIFY(GameProgress::save(path, 4, nullptr));
    QCOMPARE(dir.read(QStringLiteral("progress.dat")), QByteArray("4"));
    QCOMPARE(GameProgress::read(path), 4);
}

void TestGameProgress::failedSaveIsLoggedAndKeepsTheOldFile()
{
    TempWorkDir dir;
    QVERIFY(dir.write(QStringLiteral("progress.dat"), "2"));
    // A folder where the file should be: it cannot be replaced.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("blocked/progress.dat")));
    // Collects whatever save writes through log.logger(), for the text check below.
    ServerFixture::LogCapture log;
    QVERIFY(!GameProgress::save(dir.filePath(QStringLiteral("blocked/progress.dat")), 3, log.logger()));
    QVERIFY(log.text().contains(QStringLiteral("***WARNING!!! Не удалось сохранить прогресс")));

    // A read-only folder: the old file stays whole.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    const bool refused = !GameProgress::save(dir.filePath(QStringLiteral("progress.dat")), 3, nullptr);
    // Permissions come back before any comparison, so a failing QCOMPARE's early return cannot
    // leave the directory read-only.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Where permissions do not stop the write, the save may succeed, and then nothing is checked.
    if (refused)
        QCOMPARE(dir.read(QStringLiteral("progress.dat")), QByteArray("2"));
}

QTEST_GUILESS_MAIN(TestGameProgress)
#include "tst_gameprogress.moc"
