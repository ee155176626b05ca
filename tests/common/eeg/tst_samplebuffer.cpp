/*
 * Checks SampleBuffer, which keeps the newest rows up to three epoch lengths (30 for the length of
 * 10 used here) across appended batches of any size. It trims at once when the epoch length
 * shrinks. rows() returns a span over the held rows, oldest first. Column 9 numbers each row, so
 * the test can check that the held rows are contiguous and in order.
 */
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

QVector<SampleRow> rows(int first, int count)
{
    QVector<SampleRow> out;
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
    // Capacity is 3 * 10 = 30, so appending 31 rows keeps rows 1 to 30.
    QTest::newRow("over by one") << QList<int>{30, 1} << 30 << 1;
    // A batch larger than the capacity keeps only its own newest 30 rows: of 103 rows, those from
    // 73 onward.
    QTest::newRow("batch larger than the buffer") << QList<int>{3, 100} << 30 << 73;
    QTest::newRow("many small batches") << QList<int>{7, 7, 7, 7, 7, 7} << 30 << 12;
    // Past twice the capacity the dropped rows leave the storage; the held ones must stay
    // whole and in order, however the batches fall on that point.
    QTest::newRow("dropped rows leave the storage") << QList<int>{7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7} << 30 << 47;
    QTest::newRow("full batches") << QList<int>{30, 30, 30, 30, 30} << 30 << 120;
    // These batches sum to 163 rows, so rows 133 to 162 remain; the empty batch changes nothing.
    QTest::newRow("uneven batches") << QList<int>{29, 1, 13, 29, 2, 30, 17, 0, 31, 11} << 30 << 133;
    QTest::newRow("batch larger than the buffer onto a long storage") << QList<int>{29, 29, 100} << 30 << 128;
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
    const SampleRowSpan held = buffer.rows();
    QCOMPARE(held.size(), size);
    // The held size plus the first row's number equals the count appended, so the held rows are
    // the newest ones.
    QCOMPARE(next - oldest, size);
    for (int i = 0; i < held.size(); ++i)
        QCOMPARE(int(held.at(i)[9]), oldest + i);
}

void TestSampleBuffer::shorterEpochTrimsAtOnce()
{
    SampleBuffer buffer(10);
    buffer.append(rows(0, 30));
    // Length 4 gives a capacity of 12: of rows 0 to 29, the newest twelve start at 18.
    buffer.setEpochLength(4);
    QCOMPARE(buffer.rows().size(), 12);
    QCOMPARE(int(buffer.rows().first()[9]), 18);
    // The next batch keeps the shorter length's newest rows.
    buffer.append(rows(30, 5));
    // That makes 35 rows in all, of which the newest twelve, 23 to 34, remain.
    QCOMPARE(buffer.rows().size(), 12);
    QCOMPARE(int(buffer.rows().first()[9]), 23);
    QCOMPARE(int(buffer.rows().last()[9]), 34);
}

QTEST_GUILESS_MAIN(TestSampleBuffer)
#include "tst_samplebuffer.moc"
