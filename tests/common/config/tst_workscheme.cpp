/*
 * Checks the WorkScheme binary record. Write appends one record to a byte array, Read parses a
 * record of a given format version and can report how many bytes it used, and SaveToFile and
 * LoadFromFile wrap a record behind a leading version integer. The helpers build a scheme with
 * every field changed and compute where the colour table ends. Tests use that offset to cut
 * records down to older versions or splice in other colour and level counts. The cases cover
 * defaults, round trips, colour encoding, older and newer versions, surplus or missing entries,
 * out-of-range counts, refused files and saving over an existing file.
 */
#include "common/config/WorkScheme.h"
#include "support/TempWorkDir.h"

#include <QtTest>

namespace {

// A scheme whose every field differs from the defaults.
WorkScheme changedScheme()
{
    WorkScheme s;
    s.m_Name = QStringLiteral("Ночь");
    s.m_StimulPicture = QStringLiteral("star.png");
    s.m_ShowStimulTime = 21;
    s.m_HideStimulTime = 9;
    s.m_HideDialogDelay = 3;
    s.m_CellBorderWidth = 4;
    s.m_TextSzInCell = 41;
    s.m_Text2SzInCell = 42;
    s.m_Text3SzInCell = 43;
    s.m_UseFlashPicture = 1;
    s.m_FlashPictureMargins = 7;
    s.m_FlashPictureOverlayOpacity = 55;
    s.m_KeyboardType = 4;
    s.m_Spare = 11;
    s.m_CalibCirclesCount = 6;
    s.m_CalibButtonsCheck = 12;
    s.m_TextSzInCellFast = 22;
    s.m_CellShowBorderWidth = 3;
    for (int i = 0; i < WorkScheme::ColorCount; ++i)
        s.Color(i) = 0xFF000000u | quint32(0x010203 * (i + 1));
    s.m_CalibrationRelaxTime = 25;
    for (int i = 0; i < WorkScheme::LevelCount; ++i) {
        // Offsets of 100 per array keep every level value distinct, so a value read into the wrong
        // array or slot would be noticed.
        s.m_GameShowStimulTime[i] = 100 + i;
        s.m_GameHideStimulTime[i] = 200 + i;
        s.m_GameCalibButtonsCheck[i] = 300 + i;
        s.m_GameCalibCirclesCount[i] = 400 + i;
        s.m_GameCL0[i] = 500 + i;
        s.m_GameCL1[i] = 600 + i;
    }
    s.m_CheckboardParadigm = 1;
    s.m_CheckboardParadigmStimulusCount = 8;
    s.m_CalibrationKeyboard = 1;
    s.m_MemorySecondCardTime = 3;
    s.m_MemoryStartDisplay = 6;
    s.m_MemoryGoalsTime = 11;
    s.m_MemoryRowsCount = 3;
    s.m_MemoryColsCount = 5;
    s.m_MemoryCardBack = 1;
    s.m_MemoryPictures = 2;
    s.m_MemoryColor = 1;
    return s;
}

// A four-byte integer as ConfigUtils::WriteInt writes it, the form used for the file version and
// for the colour and level counts.
QByteArray bigEndian(int value)
{
    QByteArray out;
    ConfigUtils::WriteInt(&out, value);
    return out;
}

// Bytes of a record up to and including its colour table.
int colourTableEnd(const WorkScheme& s)
{
    // The record starts with two integers, then the name and stimulus picture at two bytes per
    // QChar plus one extra unit each, sixteen integers, the colour count and seventeen three-byte
    // colours. For changedScheme, a 4-character name and the 8-character star.png give 8 + 10 + 18
    // + 64 + 4 + 51 = 155.
    return 2 * 4 + 2 * (s.m_Name.size() + 1) + 2 * (s.m_StimulPicture.size() + 1) + 16 * 4 + 4 + 17 * 3;
}

} // namespace

class TestWorkScheme : public QObject
{
    Q_OBJECT

private slots:
    void defaultsHoldTheDocumentedColours();
    void fileRoundTripKeepsEveryField();
    void colourIsStoredWithoutAlpha();
    void olderRecordsKeepNewerFieldsAtTheirValues_data();
    void olderRecordsKeepNewerFieldsAtTheirValues();
    void surplusAndMissingColoursAndLevels();
    void hostileCountsStopAtTheEndOfData_data();
    void hostileCountsStopAtTheEndOfData();
    void fileBelowVersion8OrMissingIsRefused();
    void saveIsAtomicAndReportsFailure();
};

void TestWorkScheme::defaultsHoldTheDocumentedColours()
{
    const WorkScheme s;
    // Spot checks of the defaults, including colours 10 to 12, which share one value, and CL0 of
    // the fifth level.
    QCOMPARE(s.Color(0), 0xFF94B2D6u);
    QCOMPARE(s.Color(9), 0xFFCADAEAu);
    QCOMPARE(s.Color(10), 0xFF8B0000u);
    QCOMPARE(s.Color(11), 0xFF8B0000u);
    QCOMPARE(s.Color(12), 0xFF8B0000u);
    QCOMPARE(s.Color(16), 0xFFFF0000u);
    QCOMPARE(s.m_GameCL0[4], 80);
}

void TestWorkScheme::fileRoundTripKeepsEveryField()
{
    TempWorkDir dir;
    const WorkScheme saved = changedScheme();
    // Guards the test itself: if the changed scheme equalled the default, the round trip would
    // prove nothing.
    QVERIFY(saved != WorkScheme());
    QVERIFY(saved.SaveToFile(dir.filePath(QStringLiteral("a.schm"))));
    const QByteArray bytes = dir.read(QStringLiteral("a.schm"));
    // SaveToFile puts the current version, 19, in front of the record.
    QCOMPARE(bytes.left(4), bigEndian(19));

    WorkScheme loaded;
    QVERIFY(loaded.LoadFromFile(dir.filePath(QStringLiteral("a.schm"))));
    // The name is compared first so that a text mismatch prints readably before the whole-record
    // check.
    QCOMPARE(loaded.m_Name, saved.m_Name);
    QVERIFY(loaded == saved);
}

void TestWorkScheme::colourIsStoredWithoutAlpha()
{
    WorkScheme s;
    s.m_CellColorAtNormal = 0x80123456; // colour 4
    QByteArray record;
    s.Write(&record);
    // The table starts 51 bytes before its end and is preceded by the count 17. Colour 4 begins 4
    // * 3 = 12 bytes in and holds only 12 34 56; the 0x80 alpha is dropped.
    const int colours = colourTableEnd(s) - 17 * 3;
    QCOMPARE(record.mid(colours - 4, 4), bigEndian(17));
    QCOMPARE(record.mid(colours + 4 * 3, 3), QByteArray::fromHex("123456"));

    WorkScheme back;
    // Reading restores the colour as fully opaque, 0xFF123456.
    back.Read(19, record, nullptr);
    QCOMPARE(back.m_CellColorAtNormal, 0xFF123456u);
}

void TestWorkScheme::olderRecordsKeepNewerFieldsAtTheirValues_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("extra"); // bytes of the record past the colour table in that version
    QTest::newRow("8") << 8 << 0;
    QTest::newRow("10") << 10 << 0;
    // Version 11 adds the four-byte relax time.
    QTest::newRow("11") << 11 << 4;
    // Version 14 adds the level count and five levels of 24 bytes, six four-byte values each.
    QTest::newRow("14") << 14 << 4 + 4 + 5 * 24;
    // Version 15 adds 8 bytes, 18 another 32 and 19 a final 4.
    QTest::newRow("15") << 15 << 4 + 4 + 5 * 24 + 8;
    QTest::newRow("18") << 18 << 4 + 4 + 5 * 24 + 8 + 32;
    QTest::newRow("19") << 19 << 4 + 4 + 5 * 24 + 8 + 32 + 4;
    // A version above 19 is read with the version-19 layout and consumes the same bytes.
    QTest::newRow("above 19 reads as 19") << 25 << 4 + 4 + 5 * 24 + 8 + 32 + 4;
}

void TestWorkScheme::olderRecordsKeepNewerFieldsAtTheirValues()
{
    QFETCH(int, version);
    QFETCH(int, extra);
    const WorkScheme source = changedScheme();
    QByteArray full;
    source.Write(&full);
    // Fields were only ever added at the end, so an older record is a prefix of the newest.
    const int length = colourTableEnd(source) + extra;
    // Four filler bytes after the record show whether Read stops at the record's own end or at the
    // end of the data.
    const QByteArray record = full.left(length) + QByteArray("\x7f\x7f\x7f\x7f", 4);

    WorkScheme read;
    // Starts at -1, so a Read that never sets consumed fails the comparison.
    int consumed = -1;
    read.Read(version, record, &consumed);
    QCOMPARE(consumed, length);

    const WorkScheme defaults;
    QCOMPARE(read.m_Name, source.m_Name);
    // Fields up to the colour table exist in every version from 8 and must always match. Later
    // fields keep their defaults in versions before their own.
    QCOMPARE(read.m_CellShowBorderWidth, source.m_CellShowBorderWidth);
    QCOMPARE(read.m_CellShowBorderColor, source.m_CellShowBorderColor);
    QCOMPARE(read.m_CalibrationRelaxTime, (version >= 11 ? source : defaults).m_CalibrationRelaxTime);
    QCOMPARE(read.m_GameCL1[4], (version >= 14 ? source : defaults).m_GameCL1[4]);
    QCOMPARE(read.m_GameShowStimulTime[0], (version >= 14 ? source : defaults).m_GameShowStimulTime[0]);
    QCOMPARE(read.m_CheckboardParadigmStimulusCount, (version >= 15 ? source : defaults).m_CheckboardParadigmStimulusCount);
    QCOMPARE(read.m_MemorySecondCardTime, (version >= 18 ? source : defaults).m_MemorySecondCardTime);
    QCOMPARE(read.m_CalibrationKeyboard, (version >= 18 ? source : defaults).m_CalibrationKeyboard);
    QCOMPARE(read.m_MemoryColsCount, (version >= 18 ? source : defaults).m_MemoryColsCount);
    QCOMPARE(read.m_MemoryCardBack, (version >= 19 ? source : defaults).m_MemoryCardBack);
}

void TestWorkScheme::surplusAndMissingColoursAndLevels()
{
    const WorkScheme source = changedScheme();
    QByteArray full;
    source.Write(&full);
    // The colour count sits four bytes before the 51-byte colour table.
    const int colourCountAt = colourTableEnd(source) - 17 * 3 - 4;
    const QByteArray head = full.left(colourCountAt);
    const QByteArray tail = full.mid(colourTableEnd(source)); // relax time onwards

    // Three colours: colours 3 to 16 keep their values.
    QByteArray three = head + bigEndian(3) + full.mid(colourCountAt + 4, 9) + tail;
    // The record claims three colours and holds nine bytes of triples, so the level data that
    // follows must still line up.
    WorkScheme a;
    a.Read(19, three, nullptr);
    QCOMPARE(a.Color(2), source.Color(2));
    QCOMPARE(a.Color(3), WorkScheme().Color(3));
    // A field far past the short table still reads correctly, which shows the offset held.
    QCOMPARE(a.m_MemoryCardBack, source.m_MemoryCardBack);

    // Twenty colours: the three surplus triples are skipped, the next field still lines up.
    QByteArray twenty = head + bigEndian(20) + full.mid(colourCountAt + 4, 51) + QByteArray(9, '\x55') + tail;
    // The filler bytes are 0x55; equality with source shows that none of them reached a colour.
    WorkScheme b;
    b.Read(19, twenty, nullptr);
    QVERIFY(b == source);

    // Seven levels: two surplus rows are skipped.
    const int levelsAt = colourTableEnd(source) + 4;
    // The level count follows the four-byte relax time. Five real rows of 24 bytes are followed by
    // two filler rows of 0x01 bytes and then the rest of the record.
    QByteArray seven = full.left(levelsAt) + bigEndian(7) + full.mid(levelsAt + 4, 5 * 24) + QByteArray(2 * 24, '\x01')
                     + full.mid(levelsAt + 4 + 5 * 24);
    WorkScheme c;
    int consumed = 0;
    c.Read(19, seven, &consumed);
    QVERIFY(c == source);
    // consumed includes the skipped rows and ends at the last byte.
    QCOMPARE(consumed, seven.size());
}

void TestWorkScheme::hostileCountsStopAtTheEndOfData_data()
{
    QTest::addColumn<int>("colours");
    QTest::addColumn<int>("levels");
    // 0x7fffffff asks for far more bytes than the record holds, and 0x80000000 taken as an int is
    // the most negative value.
    QTest::newRow("huge colour count") << 0x7fffffff << 5;
    QTest::newRow("negative colour count") << -5 << 5;
    QTest::newRow("huge level count") << 17 << 0x7fffffff;
    QTest::newRow("negative level count") << 17 << int(0x80000000);
}

void TestWorkScheme::hostileCountsStopAtTheEndOfData()
{
    QFETCH(int, colours);
    QFETCH(int, levels);
    const WorkScheme source = changedScheme();
    QByteArray full;
    source.Write(&full);
    const int colourCountAt = colourTableEnd(source) - 17 * 3 - 4;
    const int levelsAt = colourTableEnd(source) + 4;
    QByteArray record = full;
    // Both counts are patched in place in an otherwise valid version-19 record.
    record.replace(colourCountAt, 4, bigEndian(colours));
    record.replace(levelsAt, 4, bigEndian(levels));
    WorkScheme s;
    int consumed = -1;
    s.Read(19, record, &consumed);
    // Whatever the counts, Read must report a position inside the data and keep the name it read
    // before reaching them.
    QVERIFY(consumed >= 0 && consumed <= record.size());
    QCOMPARE(s.m_Name, source.m_Name);
}

void TestWorkScheme::fileBelowVersion8OrMissingIsRefused()
{
    TempWorkDir dir;
    QByteArray record;
    changedScheme().Write(&record);
    // Version 7 in front of an otherwise valid record.
    QVERIFY(dir.write(QStringLiteral("old.schm"), bigEndian(7) + record));
    WorkScheme s;
    QVERIFY(!s.LoadFromFile(dir.filePath(QStringLiteral("old.schm"))));
    QVERIFY(!s.LoadFromFile(dir.filePath(QStringLiteral("missing.schm"))));
    // Neither refused load changed the scheme.
    QVERIFY(s == WorkScheme());

    // A record cut in the middle still loads what it holds.
    QVERIFY(dir.write(QStringLiteral("cut.schm"), bigEndian(19) + record.left(30)));
    // The 30 bytes hold the two leading integers and the 10-byte name but stop partway through the
    // picture, and LoadFromFile still succeeds. Fields past the cut keep their defaults.
    QVERIFY(s.LoadFromFile(dir.filePath(QStringLiteral("cut.schm"))));
    QCOMPARE(s.m_Name, changedScheme().m_Name);
    QCOMPARE(s.m_MemoryColsCount, WorkScheme().m_MemoryColsCount);
}

void TestWorkScheme::saveIsAtomicAndReportsFailure()
{
    TempWorkDir dir;
    // A missing folder makes the save fail.
    QVERIFY(!changedScheme().SaveToFile(dir.filePath(QStringLiteral("no/such/folder/x.schm"))));
    QVERIFY(dir.write(QStringLiteral("keep.schm"), "old"));
    QVERIFY(changedScheme().SaveToFile(dir.filePath(QStringLiteral("keep.schm"))));
    // After keep.schm is overwritten it is the only file in the folder, so no temporary or backup
    // file is left behind.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files) == QStringList{QStringLiteral("keep.schm")});
}

QTEST_GUILESS_MAIN(TestWorkScheme)
#include "tst_workscheme.moc"
