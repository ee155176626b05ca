/*
 * Tests ElectrodeWatch's three parts on their own. The first is the static mapping from a row's
 * status word, a channel map and a replace table to the list of detached rows. The second is the
 * per-batch state machine that holds for 100 batches, reports on the 101st, repeats every 101
 * batches and recovers on a clean batch. The third is the static builders of the off-list code,
 * the text and the event parameters.
 */
#include "common/eeg/SampleRowMapper.h"
#include "engine/eegwatch/ElectrodeWatch.h"

#include <QtTest>

class TestElectrodeWatch : public QObject
{
    Q_OBJECT

private slots:
    void detachedWhereTheStatusBitIsClear_data();
    void detachedWhereTheStatusBitIsClear();
    void reportsAfterMoreThanHundredBatchesAndAgainEvery101();
    void cleanBatchAfterReportRecovers();
    void ignoredLossNeverReports();
    void codeTextAndEventParameters();
};

namespace {

// All fields are zero except the status, the only field detachedElectrodes reads here.
SampleRow statusRow(double status)
{
    SampleRow row{};
    row[SampleRowMapper::StatusIndex] = status;
    return row;
}

// The status word with every bit of the map set, meaning all electrodes attached.
quint64 allBits(const QVector<int>& map)
{
    quint64 bits = 0;
    for (int b : map)
        bits |= quint64(1) << b;
    return bits;
}

} // namespace

void TestElectrodeWatch::detachedWhereTheStatusBitIsClear_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("status");
    QTest::addColumn<int>("replaced");
    QTest::addColumn<QList<int>>("detached");

    // Type 4 is the headset map and type 3 the amplifier map.
    const QVector<int> tarn = SampleRowMapper::channelMapFor(4);
    const QVector<int> amp = SampleRowMapper::channelMapFor(3);
    QTest::newRow("all attached") << 4 << double(allBits(tarn)) << -1 << QList<int>{};
    // P3 is fed by key 2: bit 2 clear.
    QTest::newRow("P3 off") << 4 << double(allBits(tarn) & ~quint64(4)) << -1 << QList<int>{0};
    // 4 clears bit 2 for P3 and 32 clears bit 5 for O1, giving rows 0 and 2.
    QTest::newRow("P3 and O1 off") << 4 << double(allBits(tarn) & ~quint64(4) & ~quint64(32)) << -1
                                   << QList<int>{0, 2};
    // Row 2 is pointed at another row, so its clear bit 5 is skipped.
    QTest::newRow("replaced O1 never reported") << 4 << double(allBits(tarn) & ~quint64(32)) << 2 << QList<int>{};
    // A zero status clears every bit, so all eight rows are detached.
    QTest::newRow("status zero") << 4 << 0.0 << -1 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    // Clearing bit 40 detaches row 4, so bits above 32 are read through quint64.
    QTest::newRow("high bits of the amplifier") << 3 << double(allBits(amp) & ~(quint64(1) << 40)) << -1
                                                << QList<int>{4};
    // A status that is not a number, or that is too large for the bit word, detaches nothing.
    QTest::newRow("status not a number") << 4 << qQNaN() << -1 << QList<int>{};
    QTest::newRow("status out of range") << 4 << 1e300 << -1 << QList<int>{};
}

void TestElectrodeWatch::detachedWhereTheStatusBitIsClear()
{
    QFETCH(int, type);
    QFETCH(double, status);
    QFETCH(int, replaced);
    QFETCH(QList<int>, detached);

    ElectrodeReplaces::Table table = ElectrodeReplaces::identity();
    if (replaced >= 0)
        table[size_t(replaced)] = 5;
    QCOMPARE(ElectrodeWatch::detachedElectrodes(statusRow(status), SampleRowMapper::channelMapFor(type), table),
             detached);
}

void TestElectrodeWatch::reportsAfterMoreThanHundredBatchesAndAgainEvery101()
{
    ElectrodeWatch watch;
    // One hundred detached batches only hold; the 101st reports.
    for (int i = 0; i < 100; ++i)
        QCOMPARE(watch.onBatch({0}, false), ElectrodeWatch::Hold);
    QVERIFY(!watch.isReported());
    QCOMPARE(watch.onBatch({0}, false), ElectrodeWatch::Report);
    QVERIFY(watch.isReported());
    QCOMPARE(watch.reportedElectrodes(), QList<int>{0});
    // After a report, the count restarts, so a second report needs another 101 batches, and it
    // carries the new list.
    for (int i = 0; i < 100; ++i)
        QCOMPARE(watch.onBatch({0, 2}, false), ElectrodeWatch::Hold);
    QCOMPARE(watch.onBatch({0, 2}, false), ElectrodeWatch::Report);
    QCOMPARE(watch.reportedElectrodes(), (QList<int>{0, 2}));
}

void TestElectrodeWatch::cleanBatchAfterReportRecovers()
{
    ElectrodeWatch watch;
    // A single clean batch restarts the count.
    for (int i = 0; i < 60; ++i)
        watch.onBatch({3}, false);
    // A clean batch before any report only resets the counter to 0.
    QCOMPARE(watch.onBatch({}, false), ElectrodeWatch::Collect);
    QCOMPARE(watch.counter(), 0);
    for (int i = 0; i < 100; ++i)
        QCOMPARE(watch.onBatch({3}, false), ElectrodeWatch::Hold);
    QCOMPARE(watch.onBatch({3}, false), ElectrodeWatch::Report);
    // A batch after the report holds, and the next clean batch recovers and clears the report.
    QCOMPARE(watch.onBatch({3}, false), ElectrodeWatch::Hold);
    QCOMPARE(watch.onBatch({}, false), ElectrodeWatch::Recovered);
    QVERIFY(!watch.isReported());
    QVERIFY(watch.reportedElectrodes().isEmpty());
    QCOMPARE(watch.onBatch({}, false), ElectrodeWatch::Collect);
}

void TestElectrodeWatch::ignoredLossNeverReports()
{
    ElectrodeWatch watch;
    // With loss ignored, each batch holds and never reports, even after 500.
    for (int i = 0; i < 500; ++i)
        QCOMPARE(watch.onBatch({1}, true), ElectrodeWatch::Hold);
    QVERIFY(!watch.isReported());
}

void TestElectrodeWatch::codeTextAndEventParameters()
{
    // The code starts with "=" and joins the names with underscores; the text appends each name
    // padded by one space on each side.
    QCOMPARE(ElectrodeWatch::offListCode({0, 2}), QStringLiteral("=_P3_O1_"));
    QCOMPARE(ElectrodeWatch::offListText(QStringLiteral("Следующие контакты отошли: "), {0, 2}),
             QStringLiteral("Следующие контакты отошли:  P3  O1 "));
    // Row 7 is P4. The parameters are the window, the charges and the off-list, in that order,
    // while recovery carries only the first two.
    const auto detached = ElectrodeWatch::detachedEventParams(2, 80, {7});
    QCOMPARE(detached.size(), 3);
    QCOMPARE(detached.at(0), qMakePair(QStringLiteral("window"), QVariant(2)));
    QCOMPARE(detached.at(1), qMakePair(QStringLiteral("charges"), QVariant(80)));
    QCOMPARE(detached.at(2), qMakePair(QStringLiteral("offlist"), QVariant(QStringLiteral("=_P4_"))));
    const auto back = ElectrodeWatch::recoveredEventParams(2, 80);
    QCOMPARE(back.size(), 2);
    QCOMPARE(back.at(0).first, QStringLiteral("window"));
    QCOMPARE(back.at(1).first, QStringLiteral("charges"));
}

QTEST_GUILESS_MAIN(TestElectrodeWatch)
#include "tst_electrodewatch.moc"
