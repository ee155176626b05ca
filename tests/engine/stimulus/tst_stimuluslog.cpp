/*
 * Checks StimulusLog, which holds appended stimulus records in memory and writes them to a CSV
 * file as semicolon-separated lines under a single header. The cases cover line formatting per
 * record type, the header and appending, and the default file name. They also cover keeping
 * records across failed writes, with a cap and one error line in the CLogger log, and reporting
 * loss when the file name changes. Further cases cover timed flushing driven by a replaceable tick
 * source that wraps, cutting a torn tail before appending, and refusing to write to a file that
 * cannot be read.
 */
#include "common/platform/MonotonicTick.h"
#include "common/services/CLogger.h"
#include "engine/stimulus/StimulusLog.h"
#include "support/TempWorkDir.h"

#include <QtTest>

#include <unistd.h>

namespace {

// Builds a record field by field; how values is written depends on type, as the formatting rows
// show.
StimulusLogRecord record(int windowId, qint64 time, int type, const QList<int>& values)
{
    StimulusLogRecord r;
    r.windowId = windowId;
    r.time = time;
    r.type = type;
    r.values = values;
    return r;
}

} // namespace

class tst_StimulusLog : public QObject
{
    Q_OBJECT

private slots:
    void formatsLines_data();
    void formatsLines();
    void newFileStartsWithHeaderOnce();
    void flushEmptiesRecords();
    void startsWithUnknownFile();
    void failedWriteIsLoggedOnceAndRecordsKept();
    void keptRecordsDropOldestBeyondTheLimit();
    void unwrittenRecordsAreReportedWhenTheFileChanges();
    void heldRecordsReachTheFileWithinTheHoldTime();
    void appendsAfterWholeLinesOnly_data();
    void appendsAfterWholeLinesOnly();
    void unreadableFileIsNotOverwritten();
};

void tst_StimulusLog::formatsLines_data()
{
    QTest::addColumn<int>("windowId");
    QTest::addColumn<qint64>("time");
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<QByteArray>("line");
    // Fields are time, type, yes/no, cells and window id: for type 3 the first value fills yes/no
    // and the rest are joined with ", " as the cells.
    QTest::newRow("flash of three cells") << 0 << qint64(15230) << 3 << QList<int>{0, 4, 5, 6}
                                          << QByteArray("15230; 3; 0; 4, 5, 6; 0\n");
    QTest::newRow("selection") << 3 << qint64(17410) << 10 << QList<int>{0, 12}
                               << QByteArray("17410; 10; 0; 12; 3\n");
    // Type -1 writes one empty field between type and window id, so its line has four fields
    // rather than five.
    QTest::newRow("recording start") << 1 << qint64(0) << -1 << QList<int>{-1} << QByteArray("0; -1; ; 1\n");
    QTest::newRow("flash without cells") << 5 << qint64(42) << 3 << QList<int>{0} << QByteArray("42; 3; 0; ; 5\n");
    // Type 1 writes 0 as yes/no whatever its first value is, and keeps only that first value, 9,
    // as the cell, dropping 8.
    QTest::newRow("type 1") << 2 << qint64(7) << 1 << QList<int>{9, 8} << QByteArray("7; 1; 0; 9; 2\n");
    QTest::newRow("type 2") << 2 << qint64(7) << 2 << QList<int>{1, 8} << QByteArray("7; 2; 1; 8; 2\n");
    // Type 11 writes 0 in both the yes/no and the cells field, whatever its value.
    QTest::newRow("type 11") << 14 << qint64(7) << 11 << QList<int>{4} << QByteArray("7; 11; 0; 0; 14\n");
    // 2^33 ms, which would not fit in 32 bits, comes out whole.
    QTest::newRow("large time") << 0 << qint64(8589934592) << 3 << QList<int>{0, 1}
                                << QByteArray("8589934592; 3; 0; 1; 0\n");
}

void tst_StimulusLog::formatsLines()
{
    QFETCH(int, windowId);
    QFETCH(qint64, time);
    QFETCH(int, type);
    QFETCH(QList<int>, values);
    QFETCH(QByteArray, line);
    QCOMPARE(StimulusLog::formatRecord(record(windowId, time, type, values)), line);
}

// The header goes into the file only when the file is created; the second flush appends its line
// without one.
void tst_StimulusLog::newFileStartsWithHeaderOnce()
{
    TempWorkDir dir;
    StimulusLog log;
    log.setFileName(dir.filePath("rec_info.csv"));
    log.append(record(0, 15230, 3, {0, 4, 5, 6}));
    QVERIFY(log.flush());
    log.append(record(3, 17410, 10, {0, 12}));
    QVERIFY(log.flush());
    QCOMPARE(dir.read("rec_info.csv"), QByteArray("time; type; yes/no; cells id; win id\n"
                                                  "15230; 3; 0; 4, 5, 6; 0\n"
                                                  "17410; 10; 0; 12; 3\n"));
}

// Flush empties the buffer, so the second flush adds nothing and the file holds just the header
// and one line.
void tst_StimulusLog::flushEmptiesRecords()
{
    TempWorkDir dir;
    StimulusLog log;
    log.setFileName(dir.filePath("a.csv"));
    log.append(record(0, 1, 3, {0}));
    QCOMPARE(log.count(), 1);
    log.flush();
    QCOMPARE(log.count(), 0);
    log.flush();
    QCOMPARE(dir.read("a.csv").count('\n'), 2);
}

// Before a name is set the log writes to the relative "unknown.csv", which lands in the temporary
// working directory.
void tst_StimulusLog::startsWithUnknownFile()
{
    TempWorkDir dir;
    StimulusLog log;
    QCOMPARE(log.fileName(), QStringLiteral("unknown.csv"));
    log.append(record(1, 5, -1, {-1}));
    QVERIFY(log.flush());
    QCOMPARE(dir.read("unknown.csv"), QByteArray("time; type; yes/no; cells id; win id\n5; -1; ; 1\n"));
}

// The log's path taken by a folder of the same name: no file can be opened there, whoever
// the process runs as.
void tst_StimulusLog::failedWriteIsLoggedOnceAndRecordsKept()
{
    TempWorkDir dir;
    CLogger logger;
    QVERIFY(logger.Open(dir.filePath("logs"), QStringLiteral("test.log"), 15));
    StimulusLog log;
    log.setLogger(&logger);
    log.setFileName(dir.filePath("x_info.csv"));
    QVERIFY(QDir(dir.path()).mkdir("x_info.csv"));
    log.append(record(0, 1, 3, {0, 1}));
    log.append(record(0, 2, 3, {0, 2}));
    // Both tries fail while the folder blocks the path, and each keeps the two records for the
    // next try.
    QVERIFY(!log.flush());
    QVERIFY(!log.flush());
    QCOMPARE(log.count(), 2);

    QVERIFY(QDir(dir.filePath("x_info.csv")).removeRecursively());
    log.append(record(0, 3, 3, {0, 3}));
    // Once the path is free, one flush writes the kept records and the new one, in order, under a
    // single header.
    QVERIFY(log.flush());
    QCOMPARE(log.count(), 0);
    QCOMPARE(dir.read("x_info.csv"), QByteArray("time; type; yes/no; cells id; win id\n"
                                                 "1; 3; 0; 1; 0\n2; 3; 0; 2; 0\n3; 3; 0; 3; 0\n"));
    // Polled, since the logger's line may reach its file later; only one error line is logged
    // across the two failures.
    QTRY_VERIFY(dir.read("logs/test.log").contains("x_info.csv' записан после ошибки"));
    QCOMPARE(dir.read("logs/test.log").count("***ERROR!!! "), 1);
}

void tst_StimulusLog::keptRecordsDropOldestBeyondTheLimit()
{
    TempWorkDir dir;
    CLogger logger;
    QVERIFY(logger.Open(dir.filePath("logs"), QStringLiteral("test.log"), 15));
    StimulusLog log;
    log.setLogger(&logger);
    log.setFileName(dir.filePath("y_info.csv"));
    QVERIFY(QDir(dir.path()).mkdir("y_info.csv"));
    // The buffer is filled to the cap before the failing flush; the four appends after it push out
    // the oldest four, so the first kept time is 4.
    for (int i = 0; i < StimulusLog::MaxKeptRecords; ++i)
        log.append(record(0, i, 3, {0, 1}));
    QVERIFY(!log.flush());
    for (int i = StimulusLog::MaxKeptRecords; i < StimulusLog::MaxKeptRecords + 4; ++i)
        log.append(record(0, i, 3, {0, 1}));
    QCOMPARE(log.count(), StimulusLog::MaxKeptRecords);
    QCOMPARE(log.records().first().time, qint64(4));

    QVERIFY(QDir(dir.filePath("y_info.csv")).removeRecursively());
    QVERIFY(log.flush());
    const QList<QByteArray> lines = dir.read("y_info.csv").split('\n');
    // Header, MaxKeptRecords lines, and the empty piece after the final newline.
    QCOMPARE(lines.size(), StimulusLog::MaxKeptRecords + 2);
    QCOMPARE(lines.at(1), QByteArray("4; 3; 0; 1; 0"));
    // The recovery line reports the four dropped records, and the warning about dropping is logged
    // only once.
    QTRY_VERIFY(dir.read("logs/test.log").contains("записан после ошибки, отброшено записей: 4\n"));
    QCOMPARE(dir.read("logs/test.log").count("старые записи отбрасываются"), 1);
}

// Records kept for a file that never became writable are reported lost when the log moves
// on to the next recording's file.
void tst_StimulusLog::unwrittenRecordsAreReportedWhenTheFileChanges()
{
    TempWorkDir dir;
    CLogger logger;
    QVERIFY(logger.Open(dir.filePath("logs"), QStringLiteral("test.log"), 15));
    StimulusLog log;
    log.setLogger(&logger);
    log.setFileName(dir.filePath("z_info.csv"));
    QVERIFY(QDir(dir.path()).mkdir("z_info.csv"));
    log.append(record(0, 1, 3, {0, 1}));
    QVERIFY(!log.flush());
    // Setting a new name discards the unwritten record and logs it as lost.
    log.setFileName(dir.filePath("next_info.csv"));
    QCOMPARE(log.count(), 0);
    QTRY_VERIFY(dir.read("logs/test.log").contains("z_info.csv' не записан, потеряно записей: 1\n"));
}

void tst_StimulusLog::heldRecordsReachTheFileWithinTheHoldTime()
{
    TempWorkDir dir;
    quint32 now = 0xFFFFFF00u; // the tick count wraps meanwhile
    // The source returns a 32-bit value widened to 64 bits, so it wraps to 0 256 ms after the
    // start, inside the hold time measured below.
    MonotonicTick::SetSource([&now]() { return quint64(now); });
    struct RestoreClock
    {
        // Puts the default tick source back when the test leaves, even when a failed check leaves
        // early.
        ~RestoreClock() { MonotonicTick::SetSource({}); }
    } restore;
    StimulusLog log;
    log.setFileName(dir.filePath("h_info.csv"));
    // With nothing buffered, a due check creates no file.
    log.flushIfDue();
    QVERIFY(!QFileInfo::exists(dir.filePath("h_info.csv")));

    log.append(record(0, 1, 3, {0, 1}));
    now += 600;
    log.append(record(0, 2, 3, {0, 2}));
    now += StimulusLog::MaxHoldMs - 601;
    // The hold runs from the first append, not the second: at MaxHoldMs - 1 after it nothing is
    // written, and one more millisecond flushes both records.
    log.flushIfDue();
    QCOMPARE(log.count(), 2);
    now += 1;
    log.flushIfDue();
    QCOMPARE(log.count(), 0);
    QCOMPARE(dir.read("h_info.csv").count('\n'), 3);

    // A failed try is repeated a hold time later, not on every tick.
    QVERIFY(QFile::remove(dir.filePath("h_info.csv")));
    QVERIFY(QDir(dir.path()).mkdir("h_info.csv"));
    log.append(record(0, 3, 3, {0, 3}));
    now += StimulusLog::MaxHoldMs;
    log.flushIfDue();
    QCOMPARE(log.count(), 1);
    QVERIFY(QDir(dir.filePath("h_info.csv")).removeRecursively());
    // The failed try at the previous check put the next one a full hold time later: one
    // millisecond short of that, the freed path is still not written.
    now += StimulusLog::MaxHoldMs - 1;
    log.flushIfDue();
    QVERIFY(!QFileInfo::exists(dir.filePath("h_info.csv")));
    now += 1;
    log.flushIfDue();
    QCOMPARE(dir.read("h_info.csv"), QByteArray("time; type; yes/no; cells id; win id\n3; 3; 0; 3; 0\n"));
}

// A trailing fragment without a newline is cut back to the last whole line before appending; a
// torn header leaves no whole line, so the file starts over with a header, as an empty file does.
void tst_StimulusLog::appendsAfterWholeLinesOnly_data()
{
    QTest::addColumn<QByteArray>("existing");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray header = "time; type; yes/no; cells id; win id\n";
    QTest::newRow("whole lines") << header + "1; 3; 0; 2; 0\n" << header + "1; 3; 0; 2; 0\n9; 3; 0; 7; 0\n";
    QTest::newRow("torn last line") << header + "1; 3; 0; 2; 0\n2; 3; 0; 4"
                                    << header + "1; 3; 0; 2; 0\n9; 3; 0; 7; 0\n";
    QTest::newRow("torn header") << QByteArray("time; ty") << header + "9; 3; 0; 7; 0\n";
    QTest::newRow("empty file") << QByteArray() << header + "9; 3; 0; 7; 0\n";
    const QByteArray longLine(5000, 'x');
    // A trailing fragment longer than any line of ours is kept and closed with a newline rather
    // than cut.
    QTest::newRow("line longer than ours") << header + longLine << header + longLine + "\n9; 3; 0; 7; 0\n";
}

void tst_StimulusLog::appendsAfterWholeLinesOnly()
{
    QFETCH(QByteArray, existing);
    QFETCH(QByteArray, expected);
    TempWorkDir dir;
    QVERIFY(dir.write("t_info.csv", existing));
    StimulusLog log;
    log.setFileName(dir.filePath("t_info.csv"));
    log.append(record(0, 9, 3, {0, 7}));
    QVERIFY(log.flush());
    QCOMPARE(dir.read("t_info.csv"), expected);
}

void tst_StimulusLog::unreadableFileIsNotOverwritten()
{
    // Permission checks do not bind the super-user, so the case is skipped when it runs as root.
    if (::geteuid() == 0)
        QSKIP("permissions do not bind the super-user");
    TempWorkDir dir;
    QVERIFY(dir.write("r_info.csv", "time; type; yes/no; cells id; win id\n1; 3; 0; 2; 0\n"));
    // The file is made write-only, so the log cannot read it; the flush must fail rather than
    // replace the content.
    QFile::setPermissions(dir.filePath("r_info.csv"), QFileDevice::WriteOwner);
    StimulusLog log;
    log.setFileName(dir.filePath("r_info.csv"));
    log.append(record(0, 2, 3, {0, 3}));
    QVERIFY(!log.flush());
    // Read permission is restored so the test can check the content and the directory can be
    // removed.
    QFile::setPermissions(dir.filePath("r_info.csv"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(dir.read("r_info.csv"), QByteArray("time; type; yes/no; cells id; win id\n1; 3; 0; 2; 0\n"));
}

QTEST_GUILESS_MAIN(tst_StimulusLog)
#include "tst_stimuluslog.moc"
