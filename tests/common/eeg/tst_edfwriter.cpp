/*
 * Checks EdfWriter against the EDF layout in two steps. First, a header written by Open alone for
 * thirty signals is compared field by field at fixed byte offsets. Then a two-signal file is
 * built: its header fields are set, two data records are packed by DataRecordPacker, and the file
 * is written, closed and read back by IndependentEdfReader, which is separate from the writer.
 * Both tests call the setters after Open and before WriteData and Close.
 */
#include "common/eeg/DataRecordPacker.h"
#include "common/eeg/EdfWriter.h"
#include "support/IndependentEdfReader.h"
#include "support/TempWorkDir.h"

#include <QtTest>

#include <cmath>
#include <limits>

class TestEdfWriter : public QObject
{
    Q_OBJECT

private slots:
    void headerOfThirtySignals();
    void recordsOpenInIndependentReader();
};

void TestEdfWriter::headerOfThirtySignals()
{
    TempWorkDir dir;
    EdfWriter writer;
    QVERIFY(writer.Open(dir.filePath("rec.edf"), 30));
    const QByteArray file = dir.read("rec.edf");

    // The header is 256 bytes plus 256 per signal, so 256 + 30 * 256 = 7936, the number the
    // header-bytes field at offset 184 must hold.
    QCOMPARE(file.size(), 256 + 30 * 256);
    QCOMPARE(file.left(8), QByteArray("0       "));
    QCOMPARE(file.mid(184, 8), QByteArray("7936    "));
    QCOMPARE(file.mid(192, 44), QByteArray("EDF").leftJustified(44, ' '));
    QCOMPARE(file.mid(236, 8), QByteArray("-1      "));
    QCOMPARE(file.mid(252, 4), QByteArray("30  "));
    // Signal 0's reserved field starts with the version mark; the rest of the reserved
    // fields stay blank.
    QCOMPARE(file.mid(6976, 32), QByteArray("1.00").leftJustified(32, ' '));
    // Offset 6976 follows from the per-signal fields that come before the reserved one, 16 + 80 +
    // 5 * 8 + 80 + 8 = 224 bytes per signal: 256 + 30 * 224 = 6976.
    QCOMPARE(file.mid(6976 + 32, 29 * 32), QByteArray(29 * 32, ' '));

    // Only the characters Open puts in are blanked, for example just the "-1" of the record count;
    // if nothing but spaces is left, every other header byte is a space.
    QByteArray blanks = file;
    blanks.replace(0, 8, QByteArray(8, ' '));
    blanks.replace(184, 8, QByteArray(8, ' '));
    blanks.replace(192, 3, QByteArray(3, ' '));
    blanks.replace(236, 2, QByteArray(2, ' '));
    blanks.replace(252, 2, QByteArray(2, ' '));
    blanks.replace(6976, 4, QByteArray(4, ' '));
    QCOMPARE(blanks, QByteArray(file.size(), ' '));
}

void TestEdfWriter::recordsOpenInIndependentReader()
{
    const auto edf = DataRecordPacker::Format::Edf;
    const int rate = 5;
    TempWorkDir dir;
    EdfWriter writer;
    QVERIFY(writer.Open(dir.filePath("rec.edf"), 2));
    QVERIFY(writer.SetPatientId(QStringLiteral("P-17")));
    QVERIFY(writer.SetRecordingId(QStringLiteral("Startdate X")));
    QVERIFY(writer.SetStartDate(QStringLiteral("14.12.26")));
    QVERIFY(writer.SetStartTime(QStringLiteral("09.05.00")));
    QVERIFY(writer.SetRecordDuration(QStringLiteral("1")));
    for (int i = 0; i < 2; ++i) {
        QVERIFY(writer.SetLabel(i, QStringLiteral("Ch%1").arg(i + 1)));
        QVERIFY(writer.SetPhysicalDimension(i, QStringLiteral("uV")));
        QVERIFY(writer.SetPhysicalMinimum(i, QStringLiteral("-3276.8")));
        QVERIFY(writer.SetPhysicalMaximum(i, QStringLiteral("3276.7")));
        QVERIFY(writer.SetDigitalMinimum(i, QStringLiteral("-32768")));
        QVERIFY(writer.SetDigitalMaximum(i, QStringLiteral("32767")));
        QVERIFY(writer.SetSamplesPerRecord(i, QString::number(rate)));
    }

    // Two records; signal 2 carries what must be clamped and NaN.
    const double signal1[] = {0, 1, -1, 1000, -1000, 5, 6, 7, 8, 9};
    // Values are packed as digital values. With physical -3276.8..3276.7 over digital
    // -32768..32767, one digital step is 0.1 physical. The second signal must come back clamped to
    // the digital range, with NaN as 0 and fractions cut toward zero (-7.9 to -7).
    const double signal2[] = {40000, -40000, std::numeric_limits<double>::quiet_NaN(), -7.9, 7.9,
                              std::numeric_limits<double>::infinity(), 3, 2, 1, 0};
    QByteArray bytes;
    // Each record holds signal 1's five samples and then signal 2's five, the order of an EDF data
    // record; r * rate picks the record's slice of each array.
    for (int r = 0; r < 2; ++r) {
        for (int s = 0; s < rate; ++s)
            DataRecordPacker::AppendValue(bytes, signal1[r * rate + s], edf);
        for (int s = 0; s < rate; ++s)
            DataRecordPacker::AppendValue(bytes, signal2[r * rate + s], edf);
    }
    QVERIFY(writer.WriteData(bytes.constData(), bytes.size(), 2));
    QVERIFY(writer.Close());

    IndependentEdfReader reader;
    QVERIFY2(reader.Read(dir.filePath("rec.edf")), qPrintable(reader.Error()));
    QVERIFY(!reader.IsBdf());
    QCOMPARE(reader.RecordCount(), 2LL);
    QCOMPARE(reader.RecordSeconds(), 1.0);
    QCOMPARE(reader.Patient(), QStringLiteral("P-17"));
    QCOMPARE(reader.Signals().size(), 2);
    QCOMPARE(reader.Signals()[0].label, QStringLiteral("Ch1"));
    QCOMPARE(reader.Signals()[0].dimension, QStringLiteral("uV"));
    QCOMPARE(reader.Signals()[1].samplesPerRecord, rate);
    QCOMPARE(reader.Signals()[0].digital, (QVector<int>{0, 1, -1, 1000, -1000, 5, 6, 7, 8, 9}));
    // 40000 and infinity both clamp to 32767, -40000 to -32768, and NaN reads as 0.
    QCOMPARE(reader.Signals()[1].digital, (QVector<int>{32767, -32768, 0, -7, 7, 32767, 3, 2, 1, 0}));
    // Digital 1000 maps to -3276.8 + (1000 + 32768) * 6553.5 / 65535 = 100.0.
    QVERIFY(std::abs(reader.Signals()[0].physical[3] - 100.0) < 1e-6);
}

QTEST_GUILESS_MAIN(TestEdfWriter)
#include "tst_edfwriter.moc"
