/*
 * Tests the screen shown after a memory game. Each play() builds the screen over a fake host and
 * fake services and runs its init(). That call updates two record files, one for time and one for
 * moves, in a fresh temporary directory, and hands a praise and the table lines to the services.
 * An independent byte-level parser checks the files, and a summary of line numbers checks the
 * table's shape. Line padding, time formatting, damaged-file recovery and the two cells' actions
 * each get their own test. Calls to play() within one test accumulate in the same files, so the
 * order of plays matters.
 */
#include "client/screens/FakeClientScreenServices.h"
#include "client/screens/MemoryGameResultWindowProceed.h"
#include "client/screens/MemoryRecordsFile.h"
#include "support/TempWorkDir.h"
#include "support/engine/FakeScreenHost.h"

#include <QRegularExpression>
#include <QtEndian>
#include <QtTest>

namespace {

// One stored result: key is the score the table is ordered by (seconds or moves) and text is what
// the table shows for it, such as 75 and "1:15".
struct Record
{
    qint32 key = 0;
    QString text;
};

// Reads a record file by its documented layout, byte by byte, without the program's reader.
bool parseRecords(const QByteArray& bytes, qint32* place, QList<Record>* records)
{
    // Layout read here: a qint32 place, a quint32 record count, then per record a qint32 key, a
    // quint32 text length in bytes and that many bytes of UTF-16, every number and character
    // big-endian.
    const uchar* p = reinterpret_cast<const uchar*>(bytes.constData());
    const int size = bytes.size();
    if (size < 8)
        return false;
    *place = qFromBigEndian<qint32>(p);
    const quint32 count = qFromBigEndian<quint32>(p + 4);
    int at = 8;
    records->clear();
    // The count is trusted only as far as the bytes go: each record first needs its 8 header
    // bytes, so a count larger than the data fails inside the loop instead of reading past the
    // end.
    for (quint32 i = 0; i < count; ++i) {
        if (at + 8 > size)
            return false;
        Record r;
        r.key = qFromBigEndian<qint32>(p + at);
        const quint32 len = qFromBigEndian<quint32>(p + at + 4);
        at += 8;
        // UTF-16 needs an even byte count; the text "1:15" has four characters and so a length of
        // 8.
        if (len % 2 || at + int(len) > size)
            return false;
        for (quint32 k = 0; k < len; k += 2)
            r.text += QChar(qFromBigEndian<quint16>(p + at + k));
        at += int(len);
        records->append(r);
    }
    // Bytes left after the last counted record also fail the parse, so a file written whole must
    // match its count exactly.
    return at == size;
}

// "1 2 ... 5 6* 7 ... 10 11": the numbers of a table's lines, the marked one starred.
QString summary(const QStringList& lines)
{
    QStringList out;
    // Captures the place number from the "<font size=N>K. " prefix that recordLine writes; a line
    // starting with "<b>" is the marked one and gets a star.
    const QRegularExpression number(QStringLiteral("<font size=\\d>(\\d+)\\. "));
    for (const QString& line : lines) {
        if (line == MemoryGameResultWindowProceed::separatorLine()) {
            out << QStringLiteral("...");
            continue;
        }
        const QRegularExpressionMatch m = number.match(line);
        out << m.captured(1) + (line.startsWith(QLatin1String("<b>")) ? QStringLiteral("*") : QString());
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestMemoryGameResultWindowProceed : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void matrixIsThreeByThreeWithTwoCells();
    void firstGameCreatesBothFilesAndPraises();
    void praiseComparesWithThePreviousPlaces_data();
    void praiseComparesWithThePreviousPlaces();
    void equalScoreSharesItsEntryAndPlacesAfterIt();
    void formatsMinutesAndSeconds_data();
    void formatsMinutesAndSeconds();
    void padsLinesWithFullStops();
    void longTablesKeepTheBestAndTheLast_data();
    void longTablesKeepTheBestAndTheLast();
    void damagedFileIsReadUpToItsLastRecordAndSavedWhole_data();
    void damagedFileIsReadUpToItsLastRecordAndSavedWhole();
    void closeCellLeavesForTheMenuOrTheGameStart_data();
    void closeCellLeavesForTheMenuOrTheGameStart();
    void alarmCellRaisesTheAlarm();

private:
    // Runs one finished game through the screen. Its init() reads both record files, inserts this
    // result and writes them back. The screen is destroyed on return, so only the files and the
    // fake services keep its effects.
    void play(int seconds, int moves);

    TempWorkDir* m_Dir = nullptr;
    FakeScreenHost m_Host;
    FakeClientScreenServices m_Services;
};

void TestMemoryGameResultWindowProceed::init()
{
    // A new temporary directory for each test keeps record files from passing from one test to the
    // next; cleanup() deletes it.
    m_Dir = new TempWorkDir;
    QVERIFY(m_Dir->isValid());
    // Fresh fakes clear the praise, table lines, shown windows and events left by the previous
    // test.
    m_Host = FakeScreenHost();
    m_Services = FakeClientScreenServices();
}

void TestMemoryGameResultWindowProceed::cleanup()
{
    delete m_Dir;
    m_Dir = nullptr;
}

void TestMemoryGameResultWindowProceed::play(int seconds, int moves)
{
    m_Services.m_MemorySeconds = seconds;
    m_Services.m_MemoryMoves = moves;
    MemoryGameResultWindowProceed screen(&m_Host, &m_Services);
    screen.init();
}

void TestMemoryGameResultWindowProceed::matrixIsThreeByThreeWithTwoCells()
{
    MemoryGameResultWindowProceed screen(&m_Host, &m_Services);
    // The result screen is a 3x3 matrix with two selectable cells, each handled as a single cell;
    // 22 is also the window the board opens when a game ends.
    QCOMPARE(screen.windowId, 22);
    QCOMPARE(screen.rows, 3);
    QCOMPARE(screen.cols, 3);
    QCOMPARE(screen.buttonCount, 2);
    QVERIFY(screen.singleCell);
}

void TestMemoryGameResultWindowProceed::firstGameCreatesBothFilesAndPraises()
{
    // With no files yet, 75 s and 14 moves become the only record in each file, at place 1; 75 s
    // is written as 1:15.
    play(75, 14);
    qint32 place = 0;
    QList<Record> records;
    QVERIFY(parseRecords(m_Dir->read(QStringLiteral("time_results.memory")), &place, &records));
    QCOMPARE(place, 1);
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].key, 75);
    QCOMPARE(records[0].text, QStringLiteral("1:15"));
    QVERIFY(parseRecords(m_Dir->read(QStringLiteral("attemp_results.memory")), &place, &records));
    QCOMPARE(place, 1);
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].key, 14);
    QCOMPARE(records[0].text, QStringLiteral("14"));

    // With no respondent name configured, each table's single marked line carries this fixed name.
    QCOMPARE(m_Services.m_Praise, QStringLiteral("ВЫ МОЛОДЕЦ"));
    QCOMPARE(m_Services.m_MovesLines,
             QStringList{MemoryGameResultWindowProceed::recordLine(1, QStringLiteral("Пользователь"),
                                                                   QStringLiteral("14"), true)});
    QCOMPARE(m_Services.m_TimeLines,
             QStringList{MemoryGameResultWindowProceed::recordLine(1, QStringLiteral("Пользователь"),
                                                                   QStringLiteral("1:15"), true)});
}

void TestMemoryGameResultWindowProceed::praiseComparesWithThePreviousPlaces_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("moves");
    QTest::addColumn<QString>("praise");
    // Before: times 60 and 90 with the last game second, moves 14 and 20 with it first.
    QTest::newRow("both worse") << 100 << 16 << QStringLiteral("ТАК ДЕРЖАТЬ");
    // Praise depends on whether the new place is worse than the stored one in each table. 100 s
    // ranks third after 60 and 90, against stored place 2, so it is worse. 12 moves ranks first,
    // against stored place 1, so it is not worse. That gives the time-worse praise.
    QTest::newRow("time worse") << 100 << 12 << QStringLiteral("ВЫ УМНИЦА");
    QTest::newRow("moves worse") << 50 << 16 << QStringLiteral("ОТЛИЧНО");
    // 70 s matches the stored place 2 and 13 moves the stored place 1, so neither is worse and the
    // first-game praise comes back.
    QTest::newRow("neither worse") << 70 << 13 << QStringLiteral("ВЫ МОЛОДЕЦ");
}

void TestMemoryGameResultWindowProceed::praiseComparesWithThePreviousPlaces()
{
    QFETCH(int, seconds);
    QFETCH(int, moves);
    QFETCH(QString, praise);
    // Content holds the stored place and a key-to-text map; saving it with the program's own
    // writer sets up the earlier games.
    MemoryRecordsFile::Content times{2, {}};
    times.records.insert(60, QStringLiteral("1:00"));
    times.records.insert(90, QStringLiteral("1:30"));
    QVERIFY(MemoryRecordsFile::save(m_Dir->filePath(QStringLiteral("time_results.memory")), times));
    MemoryRecordsFile::Content moveRecords{1, {}};
    moveRecords.records.insert(14, QStringLiteral("14"));
    moveRecords.records.insert(20, QStringLiteral("20"));
    QVERIFY(MemoryRecordsFile::save(m_Dir->filePath(QStringLiteral("attemp_results.memory")), moveRecords));
    // Stored records carry no name, so every line of the time table, old games included, shows the
    // current respondent's name.
    m_Host.m_Config.m_RespondentName = QStringLiteral("Анна");
    play(seconds, moves);
    QCOMPARE(m_Services.m_Praise, praise);
    QCOMPARE(m_Services.m_TimeLines.size(), 3);
    for (const QString& line : qAsConst(m_Services.m_TimeLines))
        QVERIFY(line.contains(QStringLiteral("Анна")));
}

void TestMemoryGameResultWindowProceed::equalScoreSharesItsEntryAndPlacesAfterIt()
{
    // A repeated 60 s / 14 moves game is placed after its equal. That is place 2 against the
    // stored place 1 in both tables, hence the both-worse praise. The equal key still keeps a
    // single record and a single line.
    play(60, 14);
    play(60, 14);
    QCOMPARE(m_Services.m_Praise, QStringLiteral("ТАК ДЕРЖАТЬ"));
    QCOMPARE(m_Services.m_MovesLines.size(), 1);
    qint32 place = 0;
    QList<Record> records;
    QVERIFY(parseRecords(m_Dir->read(QStringLiteral("time_results.memory")), &place, &records));
    QCOMPARE(place, 2);
    QCOMPARE(records.size(), 1);
    // Written from the largest score to the smallest.
    play(45, 16);
    // 45 s beats 60 s and takes place 1 while being written after the 60 s record; 45 s is
    // formatted as 0:45.
    QVERIFY(parseRecords(m_Dir->read(QStringLiteral("time_results.memory")), &place, &records));
    QCOMPARE(place, 1);
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[0].key, 60);
    QCOMPARE(records[1].key, 45);
    QCOMPARE(records[1].text, QStringLiteral("0:45"));
}

void TestMemoryGameResultWindowProceed::formatsMinutesAndSeconds_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << QStringLiteral("0:00");
    // Seconds are padded to two digits: 65 s is 1 minute 5 seconds, 1:05.
    QTest::newRow("padded") << 65 << QStringLiteral("1:05");
    QTest::newRow("under a minute") << 59 << QStringLiteral("0:59");
    // Minutes are not folded into hours: 3600 s gives 60:00.
    QTest::newRow("long") << 3600 << QStringLiteral("60:00");
}

void TestMemoryGameResultWindowProceed::formatsMinutesAndSeconds()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(MemoryGameResultWindowProceed::formatSeconds(seconds), text);
}

void TestMemoryGameResultWindowProceed::padsLinesWithFullStops()
{
    // "1. Пользователь" takes 15 characters, "1:05" four.
    const QString name = QStringLiteral("Пользователь");
    // An unmarked line is padded with full stops to 55 characters (15 + 36 + 4) at font size 4.
    QCOMPARE(MemoryGameResultWindowProceed::recordLine(1, name, QStringLiteral("1:05"), false),
             QStringLiteral("<font size=4>1. Пользователь") + QString(36, QLatin1Char('.'))
                 + QStringLiteral("1:05</font>"));
    // The marked line is bold, with size 5 for place and name and size 6 for the value, and is
    // padded to 40 characters (15 + 21 + 4).
    QCOMPARE(MemoryGameResultWindowProceed::recordLine(1, name, QStringLiteral("1:05"), true),
             QStringLiteral("<b><font size=5>1. Пользователь") + QString(21, QLatin1Char('.'))
                 + QStringLiteral("</font><font size=6><b>1:05</font></b>"));
    // A line already too long gets none.
    const QString longName(60, QLatin1Char('x'));
    // A 60-character name already passes the width, so no full stop follows it.
    QVERIFY(!MemoryGameResultWindowProceed::recordLine(2, longName, QStringLiteral("9"), false)
                 .contains(QLatin1String("x.")));
}

void TestMemoryGameResultWindowProceed::longTablesKeepTheBestAndTheLast_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("lines");
    // Up to ten records every line appears, with the marked index starred; the rows below show how
    // longer tables are cut.
    QTest::newRow("ten, all") << 10 << 9 << QStringLiteral("1 2 3 4 5 6 7 8 9 10*");
    QTest::newRow("first") << 11 << 0 << QStringLiteral("1* 2 3 ... 10 11");
    QTest::newRow("third") << 11 << 2 << QStringLiteral("1 2 3* 4 ... 10 11");
    QTest::newRow("middle") << 11 << 5 << QStringLiteral("1 2 ... 5 6* 7 ... 10 11");
    QTest::newRow("third from the end overlaps") << 11 << 8 << QStringLiteral("1 2 ... 8 9* 10 ... 10 11");
    QTest::newRow("second from the end") << 11 << 9 << QStringLiteral("1 2 ... 10* 11");
    QTest::newRow("last") << 12 << 11 << QStringLiteral("1 2 ... 11 12*");
}

void TestMemoryGameResultWindowProceed::longTablesKeepTheBestAndTheLast()
{
    QFETCH(int, size);
    QFETCH(int, current);
    QFETCH(QString, lines);
    // Keys run from 10 upwards, each with its own number as text; the summary counts places from
    // 1, not keys.
    QMultiMap<int, QString> records;
    for (int i = 0; i < size; ++i)
        records.insert(10 + i, QString::number(10 + i));
    QCOMPARE(summary(MemoryGameResultWindowProceed::tableLines(records, current, QStringLiteral("Аня"))), lines);
}

void TestMemoryGameResultWindowProceed::damagedFileIsReadUpToItsLastRecordAndSavedWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kept");
    // A valid file written through QDataStream, whose default big-endian integers and QString
    // encoding match parseRecords. It holds place 3 and two records, 90 "1:30" then 60 "1:00",
    // largest key first.
    QByteArray good;
    {
        QDataStream out(&good, QIODevice::WriteOnly);
        out << qint32(3) << quint32(2) << qint32(90) << QStringLiteral("1:30") << qint32(60) << QStringLiteral("1:00");
    }
    QByteArray hugeCount = good;
    // The count is overwritten so it claims far more records than the data holds.
    hugeCount.replace(4, 4, QByteArray("\xff\xff\xff\xff", 4));
    QByteArray oddLength = good;
    // A third record whose declared text length is odd is appended, and the count is raised to
    // three to include it.
    oddLength.append(QByteArray("\x00\x00\x00\x07\x00\x00\x00\x03\x00\x31\x00", 11));
    oddLength.replace(4, 4, QByteArray("\x00\x00\x00\x03", 4));
    QByteArray hugeLength = good;
    // A third record whose declared text length runs far past the end of the file.
    hugeLength.append(QByteArray("\x00\x00\x00\x07\x7f\xff\xff\xf0", 8));
    hugeLength.replace(4, 4, QByteArray("\x00\x00\x00\x03", 4));
    // kept is how many records survive reading: the two complete ones, the one before a cut, or
    // none when even the header is cut.
    QTest::newRow("huge count") << hugeCount << 2;
    QTest::newRow("odd text length") << oddLength << 2;
    QTest::newRow("huge text length") << hugeLength << 2;
    QTest::newRow("cut in a record") << good.left(good.size() - 3) << 1;
    QTest::newRow("cut in the header") << good.left(2) << 0;
}

void TestMemoryGameResultWindowProceed::damagedFileIsReadUpToItsLastRecordAndSavedWhole()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kept);
    // The damaged file is read up to its last whole record, 75 s joins those records, and the file
    // is rewritten whole, so parseRecords must now succeed on it.
    QVERIFY(m_Dir->write(QStringLiteral("time_results.memory"), bytes));
    play(75, 14);
    QCOMPARE(m_Services.m_TimeLines.size(), kept + 1);
    qint32 place = 0;
    QList<Record> records;
    QVERIFY(parseRecords(m_Dir->read(QStringLiteral("time_results.memory")), &place, &records));
    QCOMPARE(records.size(), kept + 1);
    // Largest key comes first. With 90 and 60 kept, 75 lands between them and 60 stays last. With
    // fewer kept, 75 is the smallest key and comes last.
    QCOMPARE(records.last().key, kept == 2 ? 60 : 75);
}

void TestMemoryGameResultWindowProceed::closeCellLeavesForTheMenuOrTheGameStart_data()
{
    QTest::addColumn<bool>("memoryMode");
    QTest::addColumn<int>("window");
    QTest::newRow("chat client") << false << 2;
    QTest::newRow("started with -memory") << true << 23;
}

void TestMemoryGameResultWindowProceed::closeCellLeavesForTheMenuOrTheGameStart()
{
    QFETCH(bool, memoryMode);
    QFETCH(int, window);
    // m_MemoryMode decides where the close cell leads: window 2 in the chat client, or 23, the
    // start screen's id, when started in memory mode.
    m_Host.m_MemoryMode = memoryMode;
    MemoryGameResultWindowProceed screen(&m_Host, &m_Services);
    // One tick applies the requested blink state; acceptPrediction(0) then moves the screen to
    // showing the choice.
    screen.requestedState = STATE_BLINK;
    m_Host.tick(screen);
    QVERIFY(screen.acceptPrediction(0));
    QCOMPARE(screen.requestedState, int(STATE_SHOW_SELECT));
    // After 310 ticks the shown choice has run out, exactly one window has been opened and no
    // event has been sent.
    m_Host.runTicks(screen, 310);
    QCOMPARE(m_Host.m_ShownWindows, QList<int>{window});
    QVERIFY(m_Services.m_Events.isEmpty());
}

void TestMemoryGameResultWindowProceed::alarmCellRaisesTheAlarm()
{
    MemoryGameResultWindowProceed screen(&m_Host, &m_Services);
    // Cell 1 fires quick action 6, sets the alarm text and moves to the info message, all without
    // an event.
    screen.onSelected(1);
    QCOMPARE(m_Services.m_QuickActions, QList<int>{6});
    QCOMPARE(screen.infoText, QStringLiteral("Тревога!!!"));
    QCOMPARE(screen.requestedState, int(STATE_SHOW_INFO_MESSAGE));
    QVERIFY(m_Services.m_Events.isEmpty());
    // Any other cell id just returns the screen to blinking.
    screen.onSelected(5);
    QCOMPARE(screen.requestedState, int(STATE_BLINK));
}

QTEST_GUILESS_MAIN(TestMemoryGameResultWindowProceed)
#include "tst_memorygameresultwindowproceed.moc"
