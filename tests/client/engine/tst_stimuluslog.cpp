/*
 * Tests StimulusLog, which queues stimulus records and writes them as semicolon-separated lines to
 * a CSV file. formatRecord is checked on its own against expected lines. The other tests drive the
 * setFileName, append and flush sequence in a temporary directory and read the file back. They
 * cover the header written once, the queue emptied by flush, and the default file name. They also
 * cover a failed write, which is reported through CLogger and still drops the records, and an
 * existing unreadable file, which is left as it was.
 */
#include "client/engine/StimulusLog.h"
#include "common/services/CLogger.h"
#include "support/TempWorkDir.h"

#include <QtTest>

#include <unistd.h>

namespace {

// Builds a record from the four fields that formatRecord turns into a line.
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
    void failedWriteIsLoggedAndRecordsDropped();
    void unreadableFileIsNotOverwritten();
};

void tst_StimulusLog::formatsLines_data()
{
    QTest::addColumn<int>("windowId");
    QTest::addColumn<qint64>("time");
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<QByteArray>("line");
    // In each expected line the columns are time, type, the first value, the remaining values
    // joined by ", ", and the window id. For example, {0, 4, 5, 6} gives "0; 4, 5, 6".
    QTest::newRow("flash of three cells") << 0 << qint64(15230) << 3 << QList<int>{0, 4, 5, 6}
                                          << QByteArray("15230; 3; 0; 4, 5, 6; 0\n");
    QTest::newRow("selection") << 3 << qint64(17410) << 10 << QList<int>{0, 12}
                               << QByteArray("17410; 10; 0; 12; 3\n");
    // Type -1 gives a line with only four fields: time, type, an empty field and the window id.
    QTest::newRow("recording start") << 1 << qint64(0) << -1 << QList<int>{-1} << QByteArray("0; -1; ; 1\n");
    QTest::newRow("flash without cells") << 5 << qint64(42) << 3 << QList<int>{0} << QByteArray("42; 3; 0; ; 5\n");
    // These rows show that the type decides where the values go. Type 1 puts 0 in the third column
    // and only the first value in the fourth. Type 11 puts 0 in both.
    QTest::newRow("type 1") << 2 << qint64(7) << 1 << QList<int>{9, 8} << QByteArray("7; 1; 0; 9; 2\n");
    QTest::newRow("type 2") << 2 << qint64(7) << 2 << QList<int>{1, 8} << QByteArray("7; 2; 1; 8; 2\n");
    QTest::newRow("type 11") << 14 << qint64(7) << 11 << QList<int>{4} << QByteArray("7; 11; 0; 0; 14\n");
    // The time is 2^33, so this row fails if the time passes through a 32-bit integer.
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
    // formatRecord is static, so the line format is checked without touching any file.
    QCOMPARE(StimulusLog::formatRecord(record(windowId, time, type, values)), line);
}

// The header line appears only when the file is first created. The second flush appends its record
// below the first without repeating the header.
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

// The second flush has nothing queued and adds no line, so the file holds exactly two newlines:
// the header and one record.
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

// The default name is relative, and the test reads the file back from the temporary directory.
void tst_StimulusLog::startsWithUnknownFile()
{
    TempWorkDir dir;
    StimulusLog log;
    QCOMPARE(log.fileName(), QStringLiteral("unknown.csv"));
    log.append(record(1, 5, -1, {-1}));
    QVERIFY(log.flush());
    QCOMPARE(dir.read("unknown.csv"), QByteArray("time; type; yes/no; cells id; win id\n5; -1; ; 1\n"));
}

// The parent folders do not exist, so the write fails. The queued record is still discarded, and
// an error line naming the file is expected in the log.
void tst_StimulusLog::failedWriteIsLoggedAndRecordsDropped()
{
    TempWorkDir dir;
    CLogger logger;
    QVERIFY(logger.Open(dir.filePath("logs"), QStringLiteral("test.log"), 15));
    StimulusLog log;
    log.setLogger(&logger);
    log.setFileName(dir.filePath("missing/folder/x_info.csv"));
    log.append(record(0, 1, 3, {0, 1}));
    QVERIFY(!log.flush());
    QCOMPARE(log.count(), 0);
    // QTRY_VERIFY polls, so the log line may reach the file after flush has returned.
    QTRY_VERIFY(dir.read("logs/test.log").contains("x_info.csv"));
    QVERIFY(dir.read("logs/test.log").contains("***ERROR!!! "));
}

void tst_StimulusLog::unreadableFileIsNotOverwritten()
{
    // Permission bits do not stop the super-user from reading, so the test cannot make the file
    // unreadable there.
    if (::geteuid() == 0)
        QSKIP("permissions do not bind the super-user");
    TempWorkDir dir;
    QVERIFY(dir.write("r_info.csv", "time; type; yes/no; cells id; win id\n1; 3; 0; 2; 0\n"));
    // Leaving only the owner's write bit makes the existing file unreadable. flush must then fail
    // instead of rewriting the file.
    QFile::setPermissions(dir.filePath("r_info.csv"), QFileDevice::WriteOwner);
    StimulusLog log;
    log.setFileName(dir.filePath("r_info.csv"));
    log.append(record(0, 2, 3, {0, 3}));
    QVERIFY(!log.flush());
    // The read bit is restored so that dir.read can check the original content is still there.
    QFile::setPermissions(dir.filePath("r_info.csv"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(dir.read("r_info.csv"), QByteArray("time; type; yes/no; cells id; win id\n1; 3; 0; 2; 0\n"));
}

QTEST_GUILESS_MAIN(tst_StimulusLog)
#include "tst_stimuluslog.moc"
