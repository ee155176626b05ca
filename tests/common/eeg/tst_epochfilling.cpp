/*
 * Checks FillEpochs, which fills each pending StimulusEpoch with rows around its flash time and
 * passes it to a send callback once it holds an epoch length of rows. Rows before the flash come
 * from the sample buffer (the backfill), and rows from the flash on come from the batch of new
 * rows. needsBackfill stays set until the buffer holds a row before the flash. Sent epochs leave
 * the pending list; the test frees whatever remains.
 */
#include "common/eeg/EpochFilling.h"

#include <QtTest>

class TestEpochFilling : public QObject
{
    Q_OBJECT

private slots:
    void backfillTakesHalfBeforeTheFlash_data();
    void backfillTakesHalfBeforeTheFlash();
    void epochIsSentOnceCompleteAndFreed();
    void backfillWaitsForARowBeforeTheFlash();
};

namespace {

// Column 9 carries the row's time, which SampleRowTime reads back as the expected lists show;
// column 0 holds ten times that time.
QVector<SampleRow> rows(qint64 first, int count)
{
    QVector<SampleRow> out;
    for (int i = 0; i < count; ++i) {
        SampleRow row{};
        row[0] = double(first + i) * 10.0;
        row[9] = double(first + i);
        out.append(row);
    }
    return out;
}

QList<qint64> times(const QVector<SampleRow>& list)
{
    QList<qint64> out;
    for (const SampleRow& row : list)
        out.append(SampleRowTime(row));
    return out;
}

} // namespace

void TestEpochFilling::backfillTakesHalfBeforeTheFlash_data()
{
    QTest::addColumn<int>("bufferFirst");
    QTest::addColumn<int>("bufferCount");
    QTest::addColumn<int>("epochLength");
    QTest::addColumn<QList<qint64>>("backfill");

    // Flash at 100 throughout; the row where the scan stops (the newest before the flash) is
    // not taken.
    QTest::newRow("rows T-3 to T+1, length 4") << 97 << 5 << 4 << QList<qint64>{97, 98};
    // Length 10 takes half, five rows: the scan stops at 99 and takes 94 to 98.
    QTest::newRow("long buffer, length 10") << 50 << 60 << 10 << QList<qint64>{94, 95, 96, 97, 98};
    // Fewer rows before the flash than half an epoch: only those that exist, none after it.
    QTest::newRow("short buffer") << 98 << 6 << 10 << QList<qint64>{98};
    // The buffer starts at the flash, so no row lies before it; nothing is taken and needsBackfill
    // stays 1.
    QTest::newRow("flash on the first row") << 100 << 3 << 4 << QList<qint64>{};
}

void TestEpochFilling::backfillTakesHalfBeforeTheFlash()
{
    QFETCH(int, bufferFirst);
    QFETCH(int, bufferCount);
    QFETCH(int, epochLength);
    QFETCH(QList<qint64>, backfill);

    const QVector<SampleRow> buffer = rows(bufferFirst, bufferCount);
    auto* epoch = new StimulusEpoch;
    epoch->flashTime = 100;
    QList<StimulusEpoch*> pending{epoch};
    int sent = 0;
    // No new rows: only the backfill runs.
    FillEpochs(pending, buffer, {}, epochLength, false, [&](StimulusEpoch*) { ++sent; });

    QCOMPARE(sent, 0);
    QCOMPARE(pending.size(), 1);
    // A bufferFirst below the flash means some buffer row precedes it, and the backfill counts as
    // done even when it found fewer rows than half the length.
    if (bufferFirst < 100) {
        QCOMPARE(times(epoch->rows), backfill);
        QCOMPARE(int(epoch->needsBackfill), 0);
    } else {
        QVERIFY(epoch->rows.isEmpty());
        QCOMPARE(int(epoch->needsBackfill), 1);
    }
    qDeleteAll(pending);
}

void TestEpochFilling::epochIsSentOnceCompleteAndFreed()
{
    // Length 6: three rows before the flash at 100 (the newest one before it, where the scan
    // stops, not among them), then three from it on, over two batches.
    QVector<SampleRow> buffer = rows(90, 11);
    QList<StimulusEpoch*> pending{new StimulusEpoch, new StimulusEpoch};
    pending[0]->flashTime = 100;
    pending[1]->flashTime = 102;
    QList<QList<qint64>> sent;
    auto send = [&](StimulusEpoch* epoch) { sent.append(times(epoch->rows)); };

    // The first batch gives epoch 100 its backfill of 96 to 98 plus row 100, four of six rows, so
    // nothing is sent.
    const QVector<SampleRow> firstBatch = rows(100, 1);
    FillEpochs(pending, buffer, firstBatch, 6, false, send);
    QVERIFY(sent.isEmpty());
    QCOMPARE(pending.size(), 2);

    buffer += rows(101, 3);
    // Rows 101 and 102 complete the first epoch, which is sent and removed from pending; row 103
    // is not taken because the epoch is full.
    FillEpochs(pending, buffer, rows(101, 3), 6, false, send);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0), (QList<qint64>{96, 97, 98, 100, 101, 102}));
    QCOMPARE(pending.size(), 1);
    QCOMPARE(pending.at(0)->flashTime, qint64(102));

    // The second epoch ends at 104, once three rows from its flash at 102 on are in; rows 105 to
    // 108 are not taken.
    FillEpochs(pending, buffer, rows(104, 5), 6, false, send);
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(1).size(), 6);
    QCOMPARE(sent.at(1).constLast(), qint64(104));
    QVERIFY(pending.isEmpty());
}

void TestEpochFilling::backfillWaitsForARowBeforeTheFlash()
{
    auto* epoch = new StimulusEpoch;
    epoch->flashTime = 10;
    QList<StimulusEpoch*> pending{epoch};
    // The flash at 10 lies before every buffered row, so the backfill waits, yet the five new
    // rows, all after the flash, are stored. With length 100 the epoch is never full, so the empty
    // send callback is never called.
    FillEpochs(pending, rows(20, 5), rows(20, 5), 100, false, {});
    QCOMPARE(int(epoch->needsBackfill), 1);
    QCOMPARE(epoch->rows.size(), 5);
    qDeleteAll(pending);
}

QTEST_GUILESS_MAIN(TestEpochFilling)
#include "tst_epochfilling.moc"
