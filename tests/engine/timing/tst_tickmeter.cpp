/*
 * Checks that TickMeter turns nanosecond clock readings into whole-millisecond intervals whose
 * running total follows the elapsed time instead of dropping each fraction. tickAt() is fed fixed
 * multiples of a step. tick() reads a real clock started by start().
 */
#include "engine/timing/TickMeter.h"

#include <QtTest>

class TestTickMeter : public QObject
{
    Q_OBJECT

private slots:
    void intervalsAddUpToTheElapsedTime_data();
    void intervalsAddUpToTheElapsedTime();
    void runningClockGivesPlausibleTicks();
};

void TestTickMeter::intervalsAddUpToTheElapsedTime_data()
{
    QTest::addColumn<qint64>("stepNs");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("sum");

    // A precise 10 ms timer that fires a little late: a restarted clock would count 10 each
    // time and a 200 ms cycle would take a 21st tick.
    QTest::newRow("10.146 ms") << qint64(10146000) << 20 << 202;
    QTest::newRow("9.999 ms") << qint64(9999000) << 20 << 199;
    QTest::newRow("exact 10 ms") << qint64(10000000) << 20 << 200;
    // For 0.4 ms steps the intervals are 0 or 1, and after 4 ms they total 4.
    QTest::newRow("0.4 ms") << qint64(400000) << 10 << 4;
}

void TestTickMeter::intervalsAddUpToTheElapsedTime()
{
    QFETCH(qint64, stepNs);
    QFETCH(int, ticks);
    QFETCH(int, sum);

    TickMeter meter;
    int total = 0;
    for (int i = 1; i <= ticks; ++i) {
        const int interval = meter.tickAt(stepNs * i);
        // Each interval is the step truncated or one more: for 10.146 ms, either 10 or 11.
        QVERIFY(interval >= int(stepNs / 1000000) && interval <= int(stepNs / 1000000) + 1);
        total += interval;
    }
    // For example, 20 steps of 10.146 ms reach 202.92 ms, so the intervals total 202, not 200.
    QCOMPARE(total, sum);
}

void TestTickMeter::runningClockGivesPlausibleTicks()
{
    TickMeter meter;
    meter.start();
    QTest::qSleep(20);
    const int interval = meter.tick();
    QVERIFY2(interval >= 20 && interval < 1000, qPrintable(QString::number(interval)));
    // An immediate second tick sees almost no elapsed time.
    QVERIFY(meter.tick() < 5);
}

QTEST_GUILESS_MAIN(TestTickMeter)
#include "tst_tickmeter.moc"
