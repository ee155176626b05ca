/*
 * Tests for BdfWriter. They check the blank header it writes on Open and the record count it fills
 * in on Close, then write records packed with DataRecordPacker and read the file back with
 * IndependentEdfReader, comparing every digital value, including values clamped at the 24-bit
 * limits.
 */
#include "common/eeg/BdfWriter.h"
#include "common/eeg/DataRecordPacker.h"
#include "support/IndependentEdfReader.h"
#include "support/TempWorkDir.h"

#include <QtTest>

#include <limits>

class TestBdfWriter : public QObject
{
    Q_OBJECT

private slots:
    void headerOfFiftyFiveSignals();
    void recordsOpenInIndependentReader();
};

// 55 signals give 256 + 256 * 55 = 14336 header bytes, which is also what the header-size field at
// 184 holds. The record count is -1 until Close sets it to the number of records written.
void TestBdfWriter::headerOfFiftyFiveSignals()
{
    TempWorkDir dir;
    BdfWriter writer;
    QVERIFY(writer.Open(dir.filePath("rec.bdf"), 55));
    QByteArray file = dir.read("rec.bdf");

    QCOMPARE(file.size(), 14336);
    QCOMPARE(file.left(8), QByteArray("\xFF" "BIOSEMI"));
    QCOMPARE(file.mid(184, 8), QByteArray("14336   "));
    QCOMPARE(file.mid(192, 44), QByteArray("24BIT").leftJustified(44, ' '));
    QCOMPARE(file.mid(236, 8), QByteArray("-1      "));
    QCOMPARE(file.mid(252, 4), QByteArray("55  "));
    // No version mark in BDF: every signal field is blank.
    QCOMPARE(file.mid(256), QByteArray(55 * 256, ' '));

    const QByteArray record(3 * 55, '\0');
    QVERIFY(writer.WriteData(record.constData(), record.size(), 1));
    QVERIFY(writer.Close());
    file = dir.read("rec.bdf");
    QCOMPARE(file.mid(236, 8), QByteArray("1       "));
    QCOMPARE(file.size(), 14336 + 3 * 55);
}

void TestBdfWriter::recordsOpenInIndependentReader()
{
    // Inside each record the values run channel by channel, with a channel's rate samples side by
    // side, three bytes each.
    const auto bdf = DataRecordPacker::Format::Bdf;
    const int rate = 4;
    const int signalCount = 3;
    TempWorkDir dir;
    BdfWriter writer;
    QVERIFY(writer.Open(dir.filePath("rec.bdf"), signalCount));
    QVERIFY(writer.SetPatientId(QStringLiteral("Patient")));
    QVERIFY(writer.SetStartDate(QStringLiteral("01.02.26")));
    QVERIFY(writer.SetStartTime(QStringLiteral("23.59.59")));
    QVERIFY(writer.SetRecordDuration(QStringLiteral("1")));
    for (int i = 0; i < signalCount; ++i) {
        QVERIFY(writer.SetLabel(i, QStringLiteral("EEG %1").arg(i)));
        QVERIFY(writer.SetTransducer(i, QStringLiteral("AgCl")));
        QVERIFY(writer.SetPhysicalMinimum(i, QStringLiteral("-262144")));
        QVERIFY(writer.SetPhysicalMaximum(i, QStringLiteral("262143")));
        QVERIFY(writer.SetDigitalMinimum(i, QStringLiteral("-8388608")));
        QVERIFY(writer.SetDigitalMaximum(i, QStringLiteral("8388607")));
        QVERIFY(writer.SetSamplesPerRecord(i, QString::number(rate)));
    }

    QVector<QVector<int>> expected(signalCount);
    for (int batch = 0; batch < 3; ++batch) {
        QByteArray bytes;
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < signalCount; ++c) {
                for (int s = 0; s < rate; ++s) {
                    // Odd samples are negated so that the sign bit is exercised. For example batch
                    // 1, record 0, sample 1, channel 2 gives -(100000 + 10 + 2) = -100012.
                    const int value = (batch * 100000 + r * 1000 + s * 10 + c) * (s % 2 ? -1 : 1);
                    DataRecordPacker::AppendValue(bytes, value, bdf);
                    expected[c].append(value);
                }
            }
        }
        // Each batch holds 2 records, so three batches plus the last record make 7.
        QVERIFY(writer.WriteData(bytes.constData(), bytes.size(), 2));
    }
    // One more record with the values at and past the 24-bit limits.
    QByteArray last;
    // AppendValue clamps values outside the 24-bit range, so 9e9 is stored as 8388607 and -9e9 as
    // -8388608.
    const double extremes[] = {8388607, 9e9, -8388608, -9e9};
    for (int c = 0; c < signalCount; ++c)
        for (double value : extremes)
            DataRecordPacker::AppendValue(last, value, bdf);
    QVERIFY(writer.WriteData(last.constData(), last.size(), 1));
    for (int c = 0; c < signalCount; ++c)
        expected[c] << 8388607 << 8388607 << -8388608 << -8388608;
    QVERIFY(writer.Close());

    IndependentEdfReader reader;
    QVERIFY2(reader.Read(dir.filePath("rec.bdf")), qPrintable(reader.Error()));
    QVERIFY(reader.IsBdf());
    QCOMPARE(reader.RecordCount(), 7LL);
    QCOMPARE(reader.Signals().size(), signalCount);
    for (int c = 0; c < signalCount; ++c) {
        QCOMPARE(reader.Signals()[c].samplesPerRecord, rate);
        QCOMPARE(reader.Signals()[c].digital, expected[c]);
    }
    QCOMPARE(reader.Signals()[2].label, QStringLiteral("EEG 2"));
}

QTEST_GUILESS_MAIN(TestBdfWriter)
#include "tst_bdfwriter.moc"
