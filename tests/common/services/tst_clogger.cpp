/*
 * Checks how CLogger writes its text log. Open or OpenDaily creates the file and any missing
 * folders. Each start appends a banner, a rule of slashes above and below a "new session" stamp,
 * and each entry gets an "HH:mm:ss.zzz " prefix. The static Info, Warning and Error calls are
 * filtered by the level mask; the logMessage signal is written under every mask. Each test scopes
 * its logger in a block, so destruction has put every entry on disk before readText reads the file
 * back and entries keeps only the timed lines.
 */
#include "common/services/CLogger.h"
#include "support/TempWorkDir.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <memory>
#include <thread>

namespace {

// Forty slashes, the rule line that opens and closes each session banner; inside a regular
// expression a slash needs no escaping, so it can be inserted as it is.
const QString Slashes = QString(40, QLatin1Char('/'));

QString readText(const QString& path)
{
    QFile file(path);
    // An unreadable or missing file yields an empty string, so a log that was never written shows
    // up as a failed comparison rather than an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Lines of the log without their "HH:mm:ss.zzz " prefix, banners left out.
QStringList entries(const QString& text)
{
    QStringList out;
    // Anchored at the line start, so the banner lines and the empty text after the final newline
    // never match; "12:00:00.123 first" yields "first".
    const QRegularExpression timed(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d (.*)$"));
    // Splitting at '\n' also strips the newline each caller puts at the end of its entry.
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const auto match = timed.match(line);
        if (match.hasMatch())
            out << match.captured(1);
    }
    return out;
}

} // namespace

class TestCLogger : public QObject
{
    Q_OBJECT

private slots:
    void dailyFileIsCreatedWithBannerInMissingFolders();
    void secondStartAppendsSecondBanner();
    void levelMaskSelectsEntries_data();
    void levelMaskSelectsEntries();
    void russianTextIsWrittenAsUtf8WithTimePrefix();
    void outsideTextIsNeverAFormat();
    void dumpWritesHexRows();
    void entryBeforeOpenIsDropped();
    void entriesBeforeDestructionReachTheFile();
    void entriesBeforeReopenReachTheFirstFile();
    void destructionAfterFailedOpenReturns();
};

void TestCLogger::dailyFileIsCreatedWithBannerInMissingFolders()
{
    TempWorkDir dir;
    // None of a, b or logs exists yet, so a pass shows that OpenDaily creates the whole chain; the
    // expected name is today's date as yyyy_MM_dd plus ".log".
    const QString folder = dir.filePath(QStringLiteral("a/b/logs"));
    const QString name = QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd")) + QStringLiteral(".log");
    {
        // Scoped so the logger is destroyed before readText runs, which is what puts the entry
        // into the file.
        CLogger logger;
        QVERIFY(logger.OpenDaily(folder, 15));
        QCOMPARE(logger.fileName(), name);
        CLogger::Info(&logger, "first\n");
    }
    const QString text = readText(folder + QLatin1Char('/') + name);
    // The banner must open the file: a rule, a line with the session date and time, and another
    // rule.
    const QRegularExpression banner(QStringLiteral("^%1\n new session: \\d\\d\\.\\d\\d\\.\\d\\d\\d\\d \\d\\d:\\d\\d:\\d\\d\n%1\n")
                                        .arg(Slashes));
    QVERIFY2(banner.match(text).hasMatch(), qPrintable(text));
    QCOMPARE(entries(text), QStringList{QStringLiteral("first")});
}

void TestCLogger::secondStartAppendsSecondBanner()
{
    TempWorkDir dir;
    // Each pass builds and destroys a fresh logger on the same file, so the second start must
    // append rather than truncate.
    for (const char* word : {"one\n", "two\n"}) {
        CLogger logger;
        QVERIFY(logger.Open(dir.path(), QStringLiteral("x.log"), 15));
        // The word is passed through "%s", so its newline comes from the argument rather than from
        // the format.
        CLogger::Info(&logger, "%s", word);
    }
    const QString text = readText(dir.filePath(QStringLiteral("x.log")));
    QCOMPARE(text.count(QStringLiteral(" new session: ")), 2);
    QCOMPARE(entries(text), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    // The first entry lies before the last banner, which places the second banner after the first
    // session's text.
    QVERIFY(text.indexOf(QStringLiteral("one")) < text.lastIndexOf(QStringLiteral("new session")));
}

void TestCLogger::levelMaskSelectsEntries_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QStringList>("expected");
    // Per the rows, mask 1 keeps only Info, 4 only Error and 15 all three levels, while the text
    // sent through logMessage appears under every mask.
    QTest::newRow("all") << 15
                         << QStringList{QStringLiteral("i"), QStringLiteral("***WARNING!!! w"),
                                        QStringLiteral("***ERROR!!! e"), QStringLiteral("direct")};
    QTest::newRow("info only") << 1 << QStringList{QStringLiteral("i"), QStringLiteral("direct")};
    QTest::newRow("errors only") << 4 << QStringList{QStringLiteral("***ERROR!!! e"), QStringLiteral("direct")};
}

void TestCLogger::levelMaskSelectsEntries()
{
    QFETCH(int, mask);
    QFETCH(QStringList, expected);
    TempWorkDir dir;
    {
        CLogger logger;
        QVERIFY(logger.Open(dir.path(), QStringLiteral("m.log"), mask));
        CLogger::Info(&logger, "i\n");
        CLogger::Warning(&logger, "w\n");
        CLogger::Error(&logger, "e\n");
        // Emitting the signal directly writes text that the level mask doesn't filter, as the
        // "direct" entry in each row shows.
        emit logger.logMessage(QStringLiteral("direct\n"));
    }
    QCOMPARE(entries(readText(dir.filePath(QStringLiteral("m.log")))), expected);
}

void TestCLogger::russianTextIsWrittenAsUtf8WithTimePrefix()
{
    TempWorkDir dir;
    const QString text = QStringLiteral("Инициализация приложения (чат)...\n");
    {
        CLogger logger;
        QVERIFY(logger.Open(dir.path(), QStringLiteral("r.log"), 15));
        // The file must end with exactly the UTF-8 bytes of the text, newline included, so nothing
        // is re-encoded or appended after it.
        CLogger::Info(&logger, "Инициализация приложения (чат)...\n");
    }
    const QByteArray bytes = dir.read(QStringLiteral("r.log"));
    QVERIFY(bytes.endsWith(text.toUtf8()));
    QCOMPARE(entries(QString::fromUtf8(bytes)), QStringList{text.trimmed()});
}

void TestCLogger::outsideTextIsNeverAFormat()
{
    TempWorkDir dir;
    // Printf directives and a trailing lone percent sign; passed as the argument of "%s", they
    // must appear verbatim after the warning prefix.
    const QByteArray hostile = "reply %s %n %x 100%";
    {
        CLogger logger;
        QVERIFY(logger.Open(dir.path(), QStringLiteral("f.log"), 15));
        CLogger::Warning(&logger, "%s\n", hostile.constData());
    }
    QCOMPARE(entries(readText(dir.filePath(QStringLiteral("f.log")))),
             QStringList{QStringLiteral("***WARNING!!! ") + QString::fromLatin1(hostile)});
}

void TestCLogger::dumpWritesHexRows()
{
    TempWorkDir dir;
    // Seventeen bytes: sixteen fill row 0000, and the appended 0x9C starts row 0010 on its own.
    QByteArray bytes("ABCDEFGHIJKLMNOP");
    bytes.append(char(0x9C));
    {
        CLogger logger;
        QVERIFY(logger.Open(dir.path(), QStringLiteral("d.log"), 15));
        emit logger.logDump(bytes, QString());
        // An empty dump adds no line, which the line count below confirms.
        emit logger.logDump(QByteArray(), QString());
    }
    const QStringList lines = readText(dir.filePath(QStringLiteral("d.log"))).split(QLatin1Char('\n'));
    const QString row0 = QStringLiteral("0000: 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 : ABCDEFGHIJKLMNOP");
    // A short row pads the fifteen missing bytes with "-- " and shows the non-printable 0x9C as a
    // dot; rows are matched whole, so they carry no time prefix.
    const QString row1 = QStringLiteral("0010: 9C ") + QString(QStringLiteral("-- ")).repeated(15) + QStringLiteral(": .");
    QVERIFY2(lines.contains(row0), qPrintable(lines.join('\n')));
    QVERIFY2(lines.contains(row1), qPrintable(lines.join('\n')));
    QCOMPARE(lines.size(), 3 + 2 + 1); // banner, two rows, the empty text after the last break
}

void TestCLogger::entryBeforeOpenIsDropped()
{
    TempWorkDir dir;
    {
        CLogger logger;
        // Logged before any Open; the entry is not kept for the file opened afterwards.
        CLogger::Error(&logger, "lost\n");
        QVERIFY(logger.Open(dir.path(), QStringLiteral("b.log"), 15));
        CLogger::Info(&logger, "kept\n");
    }
    QCOMPARE(entries(readText(dir.filePath(QStringLiteral("b.log")))), QStringList{QStringLiteral("kept")});
}

void TestCLogger::entriesBeforeDestructionReachTheFile()
{
    TempWorkDir dir;
    const int perThread = 500;
    {
        CLogger logger;
        QVERIFY(logger.Open(dir.path(), QStringLiteral("t.log"), 15));
        // Both threads log at once; after join, destruction must still have all thousand entries
        // in the file.
        std::thread worker([&] {
            for (int i = 0; i < perThread; ++i)
                CLogger::Info(&logger, "worker %d\n", i);
        });
        for (int i = 0; i < perThread; ++i)
            CLogger::Info(&logger, "gui %d\n", i);
        worker.join();
    }
    const QStringList lines = entries(readText(dir.filePath(QStringLiteral("t.log"))));
    QCOMPARE(lines.size(), 2 * perThread);
    QStringList worker = lines.filter(QRegularExpression(QStringLiteral("^worker ")));
    QCOMPARE(worker.size(), perThread);
    for (int i = 0; i < perThread; ++i)
        QCOMPARE(worker.at(i), QStringLiteral("worker %1").arg(i)); // one thread's entries keep their order
}

void TestCLogger::entriesBeforeReopenReachTheFirstFile()
{
    TempWorkDir dir;
    {
        CLogger logger;
        QVERIFY(logger.Open(dir.path(), QStringLiteral("1.log"), 15));
        for (int i = 0; i < 200; ++i)
            CLogger::Info(&logger, "first %d\n", i);
        // Reopening right after 200 entries; they must land in 1.log and not follow the logger to
        // 2.log.
        QVERIFY(logger.Open(dir.path(), QStringLiteral("2.log"), 15));
        CLogger::Info(&logger, "second\n");
    }
    QCOMPARE(entries(readText(dir.filePath(QStringLiteral("1.log")))).size(), 200);
    QCOMPARE(entries(readText(dir.filePath(QStringLiteral("2.log")))), QStringList{QStringLiteral("second")});
}

void TestCLogger::destructionAfterFailedOpenReturns()
{
    TempWorkDir dir;
    // A plain file sits where the folder should be, so the folder can't be created and Open
    // returns false.
    QVERIFY(dir.write(QStringLiteral("blocker"), "file, not folder"));
    auto logger = std::make_unique<CLogger>();
    QVERIFY(!logger->Open(dir.filePath(QStringLiteral("blocker")), QStringLiteral("x.log"), 15));
    CLogger::Error(logger.get(), "dropped\n");
    // The test passes only if destruction returns after a failed Open with an entry logged against
    // that logger.
    logger.reset();
}

QTEST_GUILESS_MAIN(TestCLogger)
#include "tst_clogger.moc"
