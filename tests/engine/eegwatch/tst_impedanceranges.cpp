/*
 * Checks ImpedanceRanges. After reset(), each fold() takes key/value pairs and widens a min/max
 * pair for entries 0–9, fed by keys 12–21. hasValues() turns on only once entry 0 has taken a
 * value. isDue() depends on the connection flag, the emulation flag and the interval timer.
 * eventParams() lists the twenty bounds followed by the two numbers it is given.
 */
#include "engine/eegwatch/ImpedanceRanges.h"

#include <QtTest>

class TestImpedanceRanges : public QObject
{
    Q_OBJECT

private slots:
    void foldsKeysTwelveToTwentyOneIntoTheEntries();
    void nothingToReportWithoutTheFirstElectrode();
    void dueOnlyConnectedUnemulatedAndAfterTheInterval();
    void eventParametersInTheirOrder();
};

void TestImpedanceRanges::foldsKeysTwelveToTwentyOneIntoTheEntries()
{
    ImpedanceRanges ranges;
    ranges.reset();
    // Keys 22 and 1 fall outside 12..21 and leave every entry unchanged. Key 12 maps to entry 0
    // and key 21 to entry 9, so entry 0 sees 5, then 3, then 4, giving min 3 and max 5.
    ranges.fold({{12, 5.0}, {13, 7.0}, {21, 100.0}, {22, 1.0}, {1, -3.0}});
    ranges.fold({{12, 3.0}, {13, 9.0}});
    ranges.fold({{12, 4.0}});
    QCOMPARE(ranges.minimum(0), 3.0);
    QCOMPARE(ranges.maximum(0), 5.0);
    QCOMPARE(ranges.minimum(1), 7.0);
    QCOMPARE(ranges.maximum(1), 9.0);
    // A single value sets both bounds of its entry, so here min and max are both 100.
    QCOMPARE(ranges.minimum(9), 100.0);
    QCOMPARE(ranges.maximum(9), 100.0);
    // Entries without values keep their starting bounds.
    QCOMPARE(ranges.minimum(4), 99999.0);
    QCOMPARE(ranges.maximum(4), -99999.0);
}

void TestImpedanceRanges::nothingToReportWithoutTheFirstElectrode()
{
    ImpedanceRanges ranges;
    ranges.reset();
    ranges.fold({{13, 1.0}, {20, 2.0}});
    QVERIFY(!ranges.hasValues());
    // 99989 is just under the starting minimum of 99999, so it still registers as a value for
    // entry 0.
    ranges.fold({{12, 99989.0}});
    QVERIFY(ranges.hasValues());
    ranges.reset();
    QVERIFY(!ranges.hasValues());
}

void TestImpedanceRanges::dueOnlyConnectedUnemulatedAndAfterTheInterval()
{
    ImpedanceRanges ranges;
    // In isDue() the first flag is the connection and the second the emulation; only the pair
    // (true, false) can be due.
    ranges.setIntervalMs(30);
    ranges.restartTimer();
    QVERIFY(!ranges.isDue(true, false));
    // Waiting 40 ms passes the 30 ms interval, so the next call with (true, false) is due.
    QTest::qWait(40);
    QVERIFY(ranges.isDue(true, false));
    QVERIFY(!ranges.isDue(false, false));
    QVERIFY(!ranges.isDue(true, true));
    // Restarting the timer makes the interval count again from zero.
    ranges.restartTimer();
    QVERIFY(!ranges.isDue(true, false));
}

void TestImpedanceRanges::eventParametersInTheirOrder()
{
    ImpedanceRanges ranges;
    ranges.reset();
    ranges.fold({{12, 1.5}, {21, 8.0}});
    // The 22 pairs are min and max for ten electrodes (20 entries), then "window" and "charges".
    // The arguments 3 and 77 land at indexes 20 and 21.
    const auto params = ranges.eventParams(3, 77);
    QCOMPARE(params.size(), 22);
    QStringList names;
    for (const auto& p : params)
        names << p.first;
    QCOMPARE(names.mid(0, 4), (QStringList{"rx_min_P3", "rx_max_P3", "rx_min_Po7", "rx_max_Po7"}));
    QCOMPARE(names.mid(16, 6),
             (QStringList{"rx_min_Ref", "rx_max_Ref", "rx_min_Ground", "rx_max_Ground", "window", "charges"}));
    QCOMPARE(params.at(0).second.toDouble(), 1.5);
    // The bounds go out as doubles, not as strings or integers.
    QCOMPARE(params.at(0).second.type(), QVariant::Double);
    QCOMPARE(params.at(19).second.toDouble(), 8.0);
    QCOMPARE(params.at(20).second, QVariant(3));
    QCOMPARE(params.at(21).second, QVariant(77));
}

QTEST_GUILESS_MAIN(TestImpedanceRanges)
#include "tst_impedanceranges.moc"
