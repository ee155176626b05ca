/*
 * Tests how DataRecordPacker turns values into EDF and BDF samples. ToDigital truncates toward
 * zero and clamps to the 16-bit EDF or 24-bit BDF range, with NaN giving 0. AppendValue and
 * PutWord write the result little-endian in two's complement. Step derives the size of one digital
 * step from a channel's header limits, and PutPhysical rounds a physical value to the nearest
 * step.
 */
#include "common/eeg/DataRecordPacker.h"
#include "common/eeg/EdfChannelInfo.h"

#include <QtTest>

#include <limits>

using Format = DataRecordPacker::Format;
// Lets Format be used in QTest data columns and QFETCH.
Q_DECLARE_METATYPE(DataRecordPacker::Format)

class TestDataRecordPacker : public QObject
{
    Q_OBJECT

private slots:
    void valuesBecomeDigitalWithinTheFileRange_data();
    void valuesBecomeDigitalWithinTheFileRange();
    void samplesAreLittleEndianTwosComplement_data();
    void samplesAreLittleEndianTwosComplement();
    void wordsKeepTheirLowBytes();
    void physicalValuesComeBackWithinOneStep_data();
    void physicalValuesComeBackWithinOneStep();
};

void TestDataRecordPacker::valuesBecomeDigitalWithinTheFileRange_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<Format>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digital");
    // Truncation goes toward zero, so -1.7 becomes -1, not -2.
    QTest::newRow("BDF truncates toward zero") << Format::Bdf << -1.7 << -1;
    QTest::newRow("BDF positive fraction") << Format::Bdf << 2.9 << 2;
    QTest::newRow("BDF top") << Format::Bdf << 8388607.9 << 8388607;
    // BDF samples are 24-bit, from -8388608 to 8388607; anything above is clamped.
    QTest::newRow("BDF past top") << Format::Bdf << 8388608.0 << 8388607;
    QTest::newRow("BDF bottom") << Format::Bdf << -8388608.0 << -8388608;
    // Values beyond the int32 range and infinities clamp to the ends instead of overflowing.
    QTest::newRow("BDF past int32") << Format::Bdf << 1e20 << 8388607;
    QTest::newRow("BDF below int32") << Format::Bdf << -1e20 << -8388608;
    QTest::newRow("BDF infinity") << Format::Bdf << inf << 8388607;
    QTest::newRow("BDF minus infinity") << Format::Bdf << -inf << -8388608;
    QTest::newRow("BDF NaN") << Format::Bdf << nan << 0;
    // EDF samples are 16-bit, from -32768 to 32767.
    QTest::newRow("EDF past top") << Format::Edf << 40000.0 << 32767;
    QTest::newRow("EDF past bottom") << Format::Edf << -40000.0 << -32768;
    QTest::newRow("EDF NaN") << Format::Edf << nan << 0;
    QTest::newRow("EDF in range") << Format::Edf << -1234.5 << -1234;
}

void TestDataRecordPacker::valuesBecomeDigitalWithinTheFileRange()
{
    QFETCH(Format, format);
    QFETCH(double, value);
    QFETCH(int, digital);
    QCOMPARE(DataRecordPacker::ToDigital(value, format), digital);
}

void TestDataRecordPacker::samplesAreLittleEndianTwosComplement_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("BDF one") << Format::Bdf << 1.0 << QByteArray("\x01\x00\x00", 3);
    // In two's complement, -1 is all ones across the three bytes.
    QTest::newRow("BDF minus one") << Format::Bdf << -1.0 << QByteArray("\xFF\xFF\xFF", 3);
    // Lowest byte first: 0x123456 is written 56 34 12.
    QTest::newRow("BDF 0x123456") << Format::Bdf << double(0x123456) << QByteArray("\x56\x34\x12", 3);
    // Clamped to 8388607 = 0x7FFFFF, written FF FF 7F.
    QTest::newRow("BDF clamped high") << Format::Bdf << 1e9 << QByteArray("\xFF\xFF\x7F", 3);
    QTest::newRow("BDF clamped low") << Format::Bdf << -1e9 << QByteArray("\x00\x00\x80", 3);
    QTest::newRow("EDF minus two") << Format::Edf << -2.0 << QByteArray("\xFE\xFF", 2);
    QTest::newRow("EDF 0x1234") << Format::Edf << double(0x1234) << QByteArray("\x34\x12", 2);
    QTest::newRow("EDF clamped low") << Format::Edf << -1e9 << QByteArray("\x00\x80", 2);
}

void TestDataRecordPacker::samplesAreLittleEndianTwosComplement()
{
    QFETCH(Format, format);
    QFETCH(double, value);
    QFETCH(QByteArray, bytes);
    // A leading byte checks that the sample is appended after existing content instead of
    // overwriting it.
    QByteArray out("x");
    DataRecordPacker::AppendValue(out, value, format);
    QCOMPARE(out, QByteArray("x") + bytes);
}

void TestDataRecordPacker::wordsKeepTheirLowBytes()
{
    char out[4] = {'.', '.', '.', '.'};
    // BDF keeps the three low bytes of the word and leaves the fourth byte as it was.
    DataRecordPacker::PutWord(out, 0xA1B2C3D4u, Format::Bdf);
    QCOMPARE(QByteArray(out, 4), QByteArray("\xD4\xC3\xB2.", 4));
    // EDF keeps only two bytes, 02 01, so the third byte still holds B2 from the previous call.
    DataRecordPacker::PutWord(out, 0xFFFF0102u, Format::Edf);
    QCOMPARE(QByteArray(out, 4), QByteArray("\x02\x01\xB2.", 4));
}

void TestDataRecordPacker::physicalValuesComeBackWithinOneStep_data()
{
    QTest::addColumn<QString>("physicalMaximum");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digital");
    // 0.8192 V in units of 10^-5 V over 24 bits: one step is 48.8 nV.
    QTest::newRow("zero stays zero") << "40960" << 0.0 << 0;
    // 2.6 steps rounds to the nearest step, 3; ToDigital would have truncated it to 2.
    QTest::newRow("nearest step") << "40960" << 0.0048828 * 2.6 << 3;
    // -2.4 steps rounds to -2.
    QTest::newRow("negative nearest") << "40960" << -0.0048828 * 2.4 << -2;
    QTest::newRow("full scale") << "40960" << 40960.0 << 8388607;
    QTest::newRow("past full scale") << "40960" << -50000.0 << -8388608;
    // Physical maximum equals the minimum and the digital limits are equal too; Step then gives 1,
    // so 12.4 is only rounded, to 12.
    QTest::newRow("equal limits count one") << "-40960" << 12.4 << 12;
}

void TestDataRecordPacker::physicalValuesComeBackWithinOneStep()
{
    QFETCH(QString, physicalMaximum);
    QFETCH(double, value);
    QFETCH(int, digital);
    EdfChannelInfo row;
    row.physicalMinimum = "-40960";
    row.physicalMaximum = physicalMaximum;
    row.digitalMinimum = "-8388608";
    // For the equal-limits row the digital maximum is set equal to the digital minimum as well.
    row.digitalMaximum = physicalMaximum == "-40960" ? "-8388608" : "8388607";
    // For the full-range rows, 81920 physical units spread over 16777215 digital steps give about
    // 0.0048828 per step.
    const double step = DataRecordPacker::Step(row);
    char out[3];
    DataRecordPacker::PutPhysical(out, value, step, Format::Bdf);
    const auto* bytes = reinterpret_cast<const unsigned char*>(out);
    // Puts the three bytes in the top of a 32-bit word and shifts right by 8, which sign-extends
    // the 24-bit value.
    const qint32 stored = qint32(quint32(bytes[0]) << 8 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 24) >> 8;
    QCOMPARE(stored, digital);
    // What a reader makes of it from the header's limits.
    if (step != 1.0 && qAbs(value) < 40960)
        QVERIFY(qAbs(-40960 + (stored + 8388608) * step - value) <= step);
}

QTEST_GUILESS_MAIN(TestDataRecordPacker)
#include "tst_datarecordpacker.moc"
