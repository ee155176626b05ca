/*
 * Tests the EDF and BDF writers through their shared DataRecordWriter interface, checking the
 * file's bytes directly. Open with a signal count writes the whole header at once: 256 fixed
 * bytes, then 256 per signal, with each field kind stored for all signals in a row. Each setter
 * rewrites its own field in place, and WriteData appends whole data records while keeping the
 * header's record count at offset 236 current. Most tests run once per format through
 * formats_data. The failure cases cover bad signal counts, a missing folder, out-of-range indexes,
 * text that is too long, malformed batches, a file-size limit that cuts a write short, and a child
 * process killed while recording.
 */
#include "common/eeg/BdfWriter.h"
#include "common/eeg/EdfWriter.h"
#include "support/IndependentEdfReader.h"
#include "support/TempWorkDir.h"

#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Tests that take the edf flag run the same steps against either writer.
std::unique_ptr<DataRecordWriter> makeWriter(bool edf)
{
    if (edf)
        return std::make_unique<EdfWriter>();
    return std::make_unique<BdfWriter>();
}

QByteArray field(const QByteArray& file, int offset, int width)
{
    return file.mid(offset, width);
}

// Header text fields are padded with spaces up to their width.
QByteArray padded(const QByteArray& text, int width)
{
    return text.leftJustified(width, ' ');
}

// Fills in what a reader needs for one signal of `samples` samples per record.
void describeSignals(DataRecordWriter& writer, int signalCount, int samples, bool edf)
{
    // The physical limits equal the digital ones, so one physical unit is one digital step.
    const QString digitalMax = edf ? QStringLiteral("32767") : QStringLiteral("8388607");
    const QString digitalMin = edf ? QStringLiteral("-32768") : QStringLiteral("-8388608");
    // Date and time use dots as separators.
    writer.SetStartDate(QStringLiteral("14.12.26"));
    writer.SetStartTime(QStringLiteral("10.20.30"));
    writer.SetRecordDuration(QStringLiteral("1"));
    for (int i = 0; i < signalCount; ++i) {
        writer.SetLabel(i, QStringLiteral("S%1").arg(i));
        writer.SetPhysicalMinimum(i, digitalMin);
        writer.SetPhysicalMaximum(i, digitalMax);
        writer.SetDigitalMinimum(i, digitalMin);
        writer.SetDigitalMaximum(i, digitalMax);
        writer.SetSamplesPerRecord(i, QString::number(samples));
    }
}

// Lowers the largest file this process may write, so a write runs into it part way.
class FileSizeLimit
{
public:
    // Saves the current limit and SIGXFSZ handler first, so the destructor can restore both.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_Previous);
        // With SIGXFSZ ignored, a write past the limit comes back short instead of killing the
        // test process.
        m_PreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_Previous;
        // Only the soft limit is lowered; the hard limit stays, so the destructor can raise the
        // soft limit again.
        limit.rlim_cur = bytes;
        // A test should check ok() before relying on the lower limit.
        m_Ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_Previous);
        std::signal(SIGXFSZ, m_PreviousHandler);
    }
    bool ok() const { return m_Ok; }

private:
    rlimit m_Previous{};
    void (*m_PreviousHandler)(int) = nullptr;
    bool m_Ok = false;
};

} // namespace

class TestDataRecordWriter : public QObject
{
    Q_OBJECT

private slots:
    void formats_data();

    void openRefusesBadCountsAndSecondOpen_data() { formats_data(); }
    void openRefusesBadCountsAndSecondOpen();
    void openFailsForMissingFolder_data() { formats_data(); }
    void openFailsForMissingFolder();
    void signalFieldsLandAtTheirOffsets_data();
    void signalFieldsLandAtTheirOffsets();
    void fixedFieldsLandAtTheirOffsets_data();
    void fixedFieldsLandAtTheirOffsets();
    void tooLongTextLeavesFieldBlank_data();
    void tooLongTextLeavesFieldBlank();
    void signalIndexOutsideTheFileIsRefused_data() { formats_data(); }
    void signalIndexOutsideTheFileIsRefused();
    void settersAndWritesFailWithoutOpenFile_data() { formats_data(); }
    void settersAndWritesFailWithoutOpenFile();
    void textIsWrittenAsLatin1();
    void recordCountIsCurrentAfterEveryBatch_data() { formats_data(); }
    void recordCountIsCurrentAfterEveryBatch();
    void closeWritesFinalCountAndWriterIsReusable_data() { formats_data(); }
    void closeWritesFinalCountAndWriterIsReusable();
    void batchThatIsNotWholeRecordsIsRefused_data();
    void batchThatIsNotWholeRecordsIsRefused();
    void shortWriteCountsOnlyWholeRecords_data() { formats_data(); }
    void shortWriteCountsOnlyWholeRecords();
    void destroyedWriterLeavesCompleteHeader_data() { formats_data(); }
    void destroyedWriterLeavesCompleteHeader();
    void killedRecordingOpensUpToItsLastBatch_data() { formats_data(); }
    void killedRecordingOpensUpToItsLastBatch();
};

// Runs each data-driven test once as EDF and once as BDF.
void TestDataRecordWriter::formats_data()
{
    QTest::addColumn<bool>("edf");
    QTest::newRow("EDF") << true;
    QTest::newRow("BDF") << false;
}

void TestDataRecordWriter::openRefusesBadCountsAndSecondOpen()
{
    QFETCH(bool, edf);
    TempWorkDir dir;
    auto writer = makeWriter(edf);
    // Zero, negative and too-large signal counts are refused, and a refused Open leaves no file
    // behind.
    QVERIFY(!writer->Open(dir.filePath("zero.bdf"), 0));
    QVERIFY(!writer->Open(dir.filePath("negative.bdf"), -3));
    QVERIFY(!writer->Open(dir.filePath("huge.bdf"), DataRecordWriter::MaxSignalCount + 1));
    QVERIFY(!QFile::exists(dir.filePath("zero.bdf")));

    QVERIFY(writer->Open(dir.filePath("a.bdf"), 2));
    // A second Open while a file is open fails without creating the new file, and FileName still
    // names the first.
    QVERIFY(!writer->Open(dir.filePath("b.bdf"), 2));
    QVERIFY(!QFile::exists(dir.filePath("b.bdf")));
    QCOMPARE(writer->FileName(), dir.filePath("a.bdf"));
}

void TestDataRecordWriter::openFailsForMissingFolder()
{
    QFETCH(bool, edf);
    TempWorkDir dir;
    auto writer = makeWriter(edf);
    // Open does not create missing folders; it fails and the writer stays closed.
    QVERIFY(!writer->Open(dir.filePath("missing/folder/rec.bdf"), 2));
    QVERIFY(!writer->IsOpen());
}

void TestDataRecordWriter::signalFieldsLandAtTheirOffsets_data()
{
    QTest::addColumn<bool>("edf");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("fieldStart");
    QTest::addColumn<int>("width");
    for (bool edf : {true, false}) {
        const char* f = edf ? "EDF " : "BDF ";
        // fieldStart is the total width of the fields before this one in one signal's part; each
        // field kind is stored for every signal before the next kind begins.
        QTest::addRow("%slabel", f) << edf << "label" << 0 << 16;
        QTest::addRow("%stransducer", f) << edf << "transducer" << 16 << 80;
        QTest::addRow("%sdimension", f) << edf << "dimension" << 96 << 8;
        QTest::addRow("%sphysical min", f) << edf << "physmin" << 104 << 8;
        QTest::addRow("%sphysical max", f) << edf << "physmax" << 112 << 8;
        QTest::addRow("%sdigital min", f) << edf << "digmin" << 120 << 8;
        QTest::addRow("%sdigital max", f) << edf << "digmax" << 128 << 8;
        QTest::addRow("%sprefiltering", f) << edf << "prefilter" << 136 << 80;
        QTest::addRow("%ssamples", f) << edf << "samples" << 216 << 8;
    }
}

void TestDataRecordWriter::signalFieldsLandAtTheirOffsets()
{
    QFETCH(bool, edf);
    QFETCH(QString, name);
    QFETCH(int, fieldStart);
    QFETCH(int, width);

    TempWorkDir dir;
    auto writer = makeWriter(edf);
    const int n = 3;
    QVERIFY(writer->Open(dir.filePath("rec"), n));
    // The header as Open wrote it, used later to check that only the two set fields changed.
    const QByteArray before = dir.read("rec");

    // The text is exactly as wide as the field and must be accepted without truncation.
    const QString text = QString(width, QLatin1Char('x'));
    using Setter = bool (DataRecordWriter::*)(int, const QString&);
    const QMap<QString, Setter> setters{
        {"label", &DataRecordWriter::SetLabel},
        {"transducer", &DataRecordWriter::SetTransducer},
        {"dimension", &DataRecordWriter::SetPhysicalDimension},
        {"physmin", &DataRecordWriter::SetPhysicalMinimum},
        {"physmax", &DataRecordWriter::SetPhysicalMaximum},
        {"digmin", &DataRecordWriter::SetDigitalMinimum},
        {"digmax", &DataRecordWriter::SetDigitalMaximum},
        {"prefilter", &DataRecordWriter::SetPrefiltering},
        {"samples", &DataRecordWriter::SetSamplesPerRecord},
    };
    const Setter setter = setters.value(name);
    // Signal 1 of 3: the field sits after every signal's earlier fields and signal 0's own.
    QVERIFY((writer.get()->*setter)(1, QStringLiteral("ab")));
    QVERIFY((writer.get()->*setter)(2, text));
    const QByteArray after = dir.read("rec");

    // For the transducer with three signals: 256 + 16 × 3 + 80 × 1 = 384 for signal 1, and 464 for
    // signal 2.
    const int offset1 = 256 + fieldStart * n + width * 1;
    const int offset2 = 256 + fieldStart * n + width * 2;
    QCOMPARE(field(after, offset1, width), padded("ab", width));
    QCOMPARE(field(after, offset2, width), text.toLatin1());
    QByteArray expected = before;
    expected.replace(offset1, width, padded("ab", width));
    expected.replace(offset2, width, text.toLatin1());
    // Every other byte of the header is unchanged.
    QCOMPARE(after, expected);
}

void TestDataRecordWriter::fixedFieldsLandAtTheirOffsets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    // Patient and recording are 80 bytes wide, date and time 8; duration sits at 244, after the
    // record count at 236.
    QTest::newRow("patient") << "patient" << 8 << 80;
    QTest::newRow("recording") << "recording" << 88 << 80;
    QTest::newRow("date") << "date" << 168 << 8;
    QTest::newRow("time") << "time" << 176 << 8;
    QTest::newRow("duration") << "duration" << 244 << 8;
}

void TestDataRecordWriter::fixedFieldsLandAtTheirOffsets()
{
    QFETCH(QString, name);
    QFETCH(int, offset);
    QFETCH(int, width);

    using Setter = bool (DataRecordWriter::*)(const QString&);
    const QMap<QString, Setter> setters{
        {"patient", &DataRecordWriter::SetPatientId},
        {"recording", &DataRecordWriter::SetRecordingId},
        {"date", &DataRecordWriter::SetStartDate},
        {"time", &DataRecordWriter::SetStartTime},
        {"duration", &DataRecordWriter::SetRecordDuration},
    };
    TempWorkDir dir;
    BdfWriter writer;
    QVERIFY(writer.Open(dir.filePath("rec"), 1));
    const QByteArray before = dir.read("rec");
    // Short text is padded with spaces, and every other header byte stays as Open wrote it.
    QVERIFY((writer.*setters.value(name))(QStringLiteral("7")));
    QByteArray expected = before;
    expected.replace(offset, width, padded("7", width));
    QCOMPARE(dir.read("rec"), expected);

    // A text that fills the field exactly is taken.
    QVERIFY((writer.*setters.value(name))(QString(width, QLatin1Char('z'))));
    QCOMPARE(field(dir.read("rec"), offset, width), QByteArray(width, 'z'));
}

void TestDataRecordWriter::tooLongTextLeavesFieldBlank_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("accepted");
    // Exactly the field's 80 characters are accepted; one more is refused.
    QTest::newRow("80 characters fill the field") << 80 << true;
    QTest::newRow("81 characters are dropped") << 81 << false;
}

void TestDataRecordWriter::tooLongTextLeavesFieldBlank()
{
    QFETCH(int, length);
    QFETCH(bool, accepted);
    TempWorkDir dir;
    EdfWriter writer;
    QVERIFY(writer.Open(dir.filePath("rec"), 1));
    QCOMPARE(writer.SetPatientId(QString(length, QLatin1Char('p'))), accepted);
    // A refused text writes nothing, so the field keeps the blanks that Open put there.
    QCOMPARE(field(dir.read("rec"), 8, 80), accepted ? QByteArray(80, 'p') : QByteArray(80, ' '));
    // Labels are 16 wide, so 17 characters are refused and signal 0's label at offset 256 stays
    // blank.
    QVERIFY(!writer.SetLabel(0, QString(17, QLatin1Char('l'))));
    QCOMPARE(field(dir.read("rec"), 256, 16), QByteArray(16, ' '));
}

void TestDataRecordWriter::signalIndexOutsideTheFileIsRefused()
{
    QFETCH(bool, edf);
    TempWorkDir dir;
    auto writer = makeWriter(edf);
    QVERIFY(writer->Open(dir.filePath("rec"), 2));
    const QByteArray before = dir.read("rec");
    // Index 2 of two signals would overwrite signal 0's next field.
    QVERIFY(!writer->SetLabel(2, QStringLiteral("X")));
    // Negative indexes are refused as well, whichever setter is called.
    QVERIFY(!writer->SetLabel(-1, QStringLiteral("X")));
    QVERIFY(!writer->SetSamplesPerRecord(2, QStringLiteral("9")));
    QVERIFY(!writer->SetPrefiltering(-5, QStringLiteral("HP")));
    // None of the refused calls touched the file.
    QCOMPARE(dir.read("rec"), before);
}

void TestDataRecordWriter::settersAndWritesFailWithoutOpenFile()
{
    QFETCH(bool, edf);
    auto writer = makeWriter(edf);
    const char record[6] = {};
    QVERIFY(!writer->SetPatientId(QStringLiteral("p")));
    QVERIFY(!writer->SetLabel(0, QStringLiteral("l")));
    // WriteData and Close fail too, and the record count stays 0.
    QVERIFY(!writer->WriteData(record, 6, 1));
    QVERIFY(!writer->Close());
    QCOMPARE(writer->GetRecordCount(), 0);
}

void TestDataRecordWriter::textIsWrittenAsLatin1()
{
    TempWorkDir dir;
    BdfWriter writer;
    QVERIFY(writer.Open(dir.filePath("rec"), 1));
    // Cyrillic: one question mark per character; Latin-1 letters keep their single byte.
    QVERIFY(writer.SetPatientId(QString::fromUtf8("Иван Ü")));
    // Ü is the single Latin-1 byte 0xDC.
    QCOMPARE(field(dir.read("rec"), 8, 80), padded(QByteArray("???? \xDC"), 80));
}

void TestDataRecordWriter::recordCountIsCurrentAfterEveryBatch()
{
    QFETCH(bool, edf);
    const int sampleBytes = edf ? 2 : 3;
    // Two signals of four samples: 16 bytes per EDF record, 24 per BDF.
    const int recordSize = 2 * 4 * sampleBytes;
    TempWorkDir dir;
    auto writer = makeWriter(edf);
    QVERIFY(writer->Open(dir.filePath("rec"), 2));
    describeSignals(*writer, 2, 4, edf);
    // Before any data is written, the record count field holds -1.
    QCOMPARE(field(dir.read("rec"), 236, 8), padded("-1", 8));

    const QByteArray batch(3 * recordSize, '\x01');
    QVERIFY(writer->WriteData(batch.constData(), batch.size(), 3));
    QCOMPARE(writer->GetRecordCount(), 3);
    // Read while still open, as after a crash: the header counts what the file holds.
    QCOMPARE(field(dir.read("rec"), 236, 8), padded("3", 8));
    IndependentEdfReader reader;
    QVERIFY2(reader.Read(dir.filePath("rec")), qPrintable(reader.Error()));
    // An independent reader accepts the file while the writer still holds it open.
    QCOMPARE(reader.RecordCount(), 3LL);

    // The first two records of the buffer, bringing the total to five.
    QVERIFY(writer->WriteData(batch.constData(), 2 * recordSize, 2));
    QCOMPARE(field(dir.read("rec"), 236, 8), padded("5", 8));
    // 768 header bytes plus five records: 848 bytes for EDF, 888 for BDF.
    QCOMPARE(dir.read("rec").size(), 256 + 2 * 256 + 5 * recordSize);
}

void TestDataRecordWriter::closeWritesFinalCountAndWriterIsReusable()
{
    QFETCH(bool, edf);
    TempWorkDir dir;
    auto writer = makeWriter(edf);
    QVERIFY(writer->Open(dir.filePath("first"), 1));
    // WriteData only needs the length to divide evenly into the stated number of records; no
    // samples-per-record is set in this test.
    const QByteArray record(7, '\0');
    for (int i = 0; i < 125; ++i)
        QVERIFY(writer->WriteData(record.constData(), record.size(), 1));
    QVERIFY(writer->Close());
    // Close resets the writer's count to 0 after writing 125 into the header.
    QCOMPARE(writer->GetRecordCount(), 0);
    // The count is left-aligned: "125" followed by five spaces.
    QCOMPARE(field(dir.read("first"), 236, 8), QByteArray("125     "));
    // A second Close fails because nothing is open.
    QVERIFY(!writer->Close());

    QVERIFY(writer->Open(dir.filePath("second"), 1));
    QVERIFY(writer->Close());
    // The same writer opens a new file; closing it without data replaces Open's -1 with 0.
    QCOMPARE(field(dir.read("second"), 236, 8), padded("0", 8));
}

void TestDataRecordWriter::batchThatIsNotWholeRecordsIsRefused_data()
{
    QTest::addColumn<bool>("nullBytes");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("records");
    QTest::newRow("no bytes") << true << 12 << 2;
    QTest::newRow("zero length") << false << 0 << 1;
    QTest::newRow("negative length") << false << -12 << 2;
    QTest::newRow("zero records") << false << 12 << 0;
    QTest::newRow("negative records") << false << 12 << -2;
    // 13 bytes cannot split evenly into 2 records.
    QTest::newRow("length not a multiple") << false << 13 << 2;
}

void TestDataRecordWriter::batchThatIsNotWholeRecordsIsRefused()
{
    QFETCH(bool, nullBytes);
    QFETCH(int, length);
    QFETCH(int, records);
    TempWorkDir dir;
    BdfWriter writer;
    QVERIFY(writer.Open(dir.filePath("rec"), 1));
    const QByteArray before = dir.read("rec");
    const QByteArray bytes(64, '\x05');
    // Every refused batch must log a warning containing this text; the test fails if it is
    // missing.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not whole data records"));
    QVERIFY(!writer.WriteData(nullBytes ? nullptr : bytes.constData(), length, records));
    QCOMPARE(writer.GetRecordCount(), 0);
    // Neither the record count nor the file changed.
    QCOMPARE(dir.read("rec"), before);
}

void TestDataRecordWriter::shortWriteCountsOnlyWholeRecords()
{
    QFETCH(bool, edf);
    const int sampleBytes = edf ? 2 : 3;
    const int samples = 10;
    // One signal of ten samples: 20 bytes per EDF record, 30 per BDF.
    const int recordSize = samples * sampleBytes;
    const int headerSize = 256 + 256;
    TempWorkDir dir;
    auto writer = makeWriter(edf);
    QVERIFY(writer->Open(dir.filePath("rec"), 1));
    describeSignals(*writer, 1, samples, edf);

    QByteArray batch;
    // The byte pattern repeats every 7 bytes, not every record, so the record appended at the end
    // can be matched against the first record of the buffer.
    for (int i = 0; i < 4 * recordSize; ++i)
        batch.append(char(i % 7));
    // One record goes in before the limit is lowered.
    QVERIFY(writer->WriteData(batch.constData(), recordSize, 1));
    {
        // Room for two and a half more records: the third is torn.
        FileSizeLimit limit(headerSize + 3 * recordSize + recordSize / 2);
        // If setrlimit was refused, the test stops here.
        QVERIFY(limit.ok());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("short write"));
        // With one record already written, the limit leaves room for two whole records of this
        // batch and half of a third; the write fails and logs a short write.
        QVERIFY(!writer->WriteData(batch.constData(), batch.size(), 4));
    }
    // The count covers the earlier record plus the two whole ones from the failed batch.
    QCOMPARE(writer->GetRecordCount(), 3);
    const QByteArray file = dir.read("rec");
    // The torn half-record is removed from the file, not just left uncounted.
    QCOMPARE(file.size(), headerSize + 3 * recordSize);
    QCOMPARE(field(file, 236, 8), padded("3", 8));

    // The next batch follows the last whole record.
    QVERIFY(writer->WriteData(batch.constData(), recordSize, 1));
    // Close rewrites the count as 4.
    QVERIFY(writer->Close());
    IndependentEdfReader reader;
    QVERIFY2(reader.Read(dir.filePath("rec")), qPrintable(reader.Error()));
    QCOMPARE(reader.RecordCount(), 4LL);
    // The fourth record starts right where the torn one was cut off.
    QCOMPARE(dir.read("rec").mid(headerSize + 3 * recordSize), batch.left(recordSize));
}

void TestDataRecordWriter::destroyedWriterLeavesCompleteHeader()
{
    QFETCH(bool, edf);
    TempWorkDir dir;
    {
        // The writer is destroyed without calling Close.
        auto writer = makeWriter(edf);
        QVERIFY(writer->Open(dir.filePath("rec"), 1));
        const QByteArray record(8, '\0');
        QVERIFY(writer->WriteData(record.constData(), record.size(), 1));
    }
    // Destruction still leaves the count of written records in the header.
    QCOMPARE(field(dir.read("rec"), 236, 8), padded("1", 8));
}

void TestDataRecordWriter::killedRecordingOpensUpToItsLastBatch()
{
    QFETCH(bool, edf);
    // Two signals of 50 samples each, and three records per batch.
    const int samples = 50;
    const int sampleBytes = edf ? 2 : 3;
    const int batches = 7;
    TempWorkDir dir;
    const QString path = dir.filePath("rec");

    // A child process records and is killed with the file still open, its sync worker
    // running: nothing of the writer's own closing runs.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    // Only the child runs this branch; it leaves through _exit or SIGKILL, so no test-framework
    // teardown or destructors run in it.
    if (child == 0) {
        auto writer = makeWriter(edf);
        // Exit codes 2 and 3 show which step failed; the parent's SIGKILL check then fails and
        // prints the status.
        if (!writer->Open(path, 2))
            ::_exit(2);
        describeSignals(*writer, 2, samples, edf);
        // Each batch is 3 records × 2 signals × 50 samples: 600 bytes for EDF, 900 for BDF.
        QByteArray batch(3 * 2 * samples * sampleBytes, '\0');
        for (int b = 0; b < batches; ++b) {
            for (int i = 0; i < batch.size(); ++i)
                batch[i] = char((b * 31 + i) % 251);
            if (!writer->WriteData(batch.constData(), batch.size(), 3))
                ::_exit(3);
        }
        ::kill(::getpid(), SIGKILL);
        ::_exit(4);
    }
    int status = 0;
    // Waits for the child and checks that it died from SIGKILL and did not leave through one of
    // its exit codes.
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, qPrintable(QString::number(status)));

    IndependentEdfReader reader;
    QVERIFY2(reader.Read(path), qPrintable(reader.Error()));
    // All 21 records are counted in the header even though the writer never closed.
    QCOMPARE(reader.RecordCount(), qint64(3 * batches));
    QCOMPARE(reader.Signals().size(), 2);
    QCOMPARE(reader.Signals().at(0).digital.size(), 3 * batches * samples);
    const QByteArray file = dir.read("rec");
    // 768 header bytes plus 21 × 600 = 13368 for EDF, or 21 × 900 + 768 = 19668 for BDF.
    QCOMPARE(file.size(), 256 + 2 * 256 + 3 * batches * 2 * samples * sampleBytes);
    // For EDF, the last byte of batch 6 is (6 × 31 + 599) % 251 = 785 % 251 = 32.
    QCOMPARE(file.at(file.size() - 1), char(((batches - 1) * 31 + 3 * 2 * samples * sampleBytes - 1) % 251));
}

QTEST_GUILESS_MAIN(TestDataRecordWriter)
#include "tst_datarecordwriter.moc"
