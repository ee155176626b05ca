#include "common/eeg/SampleBuffer.h"

#include <QtTest>

class TestSampleBuffer : public QObject
{
    Q_OBJECT

private slots:
    void keepsTheNewestThreeEpochLengths_data();
    void keepsTheNewestThreeEpochLengths();
    void shorterEpochTrimsAtOnce();
};

namespace {

QList<SampleRow> rows(int first, int count)
{
    QList<SampleRow> out;
    for (int i = 0; i < count; ++i) {
        SampleRow row{};
        row[9] = first + i;
        out.append(row);
    }
    return out;
}

} // namespace

void TestSampleBuffer::keepsTheNewestThreeEpochLengths_data()
{
    QTest::addColumn<QList<int>>("batches");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("oldest");

    QTest::newRow("below capacity") << QList<int>{5, 5} << 10 << 0;
    QTest::newRow("exactly full") << QList<int>{15, 15} << 30 << 0;
    QTest::newRow("over by one") << QList<int>{30, 1} << 30 << 1;
    QTest::newRow("batch larger than the buffer") << QList<int>{3, 100} << 30 << 73;
    QTest::newRow("many small batches") << QList<int>{7, 7, 7, 7, 7, 7} << 30 << 12;
}

void TestSampleBuffer::keepsTheNewestThreeEpochLengths()
{
    QFETCH(QList<int>, batches);
    QFETCH(int, size);
    QFETCH(int, oldest);

    SampleBuffer buffer(10);
    int next = 0;
    for (int count : batches) {
        buffer.append(rows(next, count));
        next += count;
    }
    QCOMPARE(buffer.rows().size(), size);
    QCOMPARE(int(buffer.rows().first()[9]), oldest);
    QCOMPARE(int(buffer.rows().last()[9]), next - 1);
}

void TestSampleBuffer::shorterEpochTrimsAtOnce()
{
    SampleBuffer buffer(10);
    buffer.append(rows(0, 30));
    buffer.setEpochLength(4);
    QCOMPARE(buffer.rows().size(), 12);
    QCOMPARE(int(buffer.rows().first()[9]), 18);
}

QTEST_GUILESS_MAIN(TestSampleBuffer)
#include "tst_samplebuffer.moc"
