#include "engine/timing/TickSchedule.h"

#include <QtTest>

namespace {

constexpr qint64 Ms = 1000000;

} // namespace

class TestTickSchedule : public QObject
{
    Q_OBJECT

private slots:
    void lateTicksDoNotShiftTheTimeline_data();
    void lateTicksDoNotShiftTheTimeline();
    void stallSkipsTheTicksItMissed();
    void timelineStartsOnAWholeMillisecond();
};

void TestTickSchedule::lateTicksDoNotShiftTheTimeline_data()
{
    // When each tick comes after its due time, and the timer is armed then for the next.
    QTest::addColumn<qint64>("lateNs");
    QTest::newRow("on time") << qint64(0);
    QTest::newRow("0.3 ms late") << qint64(300000);
    QTest::newRow("0.999 ms late") << qint64(999000);
    QTest::newRow("4 ms late") << qint64(4 * Ms);
    QTest::newRow("9.5 ms late") << qint64(9500000);
}

void TestTickSchedule::lateTicksDoNotShiftTheTimeline()
{
    QFETCH(qint64, lateNs);
    const qint64 startNs = 5000 * Ms;
    TickSchedule schedule(10);
    schedule.start(startNs);
    qint64 armedAtNs = startNs;
    int delay = schedule.delayMs(startNs);
    QCOMPARE(delay, 10);
    for (int k = 1; k <= 50; ++k) {
        const qint64 dueNs = startNs + k * 10 * Ms;
        // The timer fires no sooner than it was armed for, however late the tick comes.
        QVERIFY(armedAtNs + delay * Ms >= dueNs);
        QVERIFY(armedAtNs + delay * Ms < dueNs + Ms);
        const qint64 nowNs = dueNs + lateNs;
        QCOMPARE(schedule.dueMs(nowNs), dueNs / Ms);
        QCOMPARE(schedule.latenessNs(nowNs), lateNs);
        armedAtNs = nowNs;
        delay = schedule.delayMs(nowNs);
    }
}

void TestTickSchedule::stallSkipsTheTicksItMissed()
{
    TickSchedule schedule(10);
    schedule.start(0);
    // The tick due at 10 ms comes at 47.2 ms: it counts as the one due at 40, and the next is
    // due at 50.
    QCOMPARE(schedule.dueMs(47200000), qint64(40));
    QCOMPARE(schedule.latenessNs(47200000), qint64(7200000));
    QCOMPARE(schedule.delayMs(47200000), 3);
    QCOMPARE(schedule.delayMs(50 * Ms), 10);
}

void TestTickSchedule::timelineStartsOnAWholeMillisecond()
{
    TickSchedule schedule(10);
    schedule.start(123456789);
    QCOMPARE(schedule.dueMs(133000000), qint64(133));
    QCOMPARE(schedule.latenessNs(133000000), qint64(0));
    QCOMPARE(schedule.delayMs(123456789), 10);
}

QTEST_APPLESS_MAIN(TestTickSchedule)
#include "tst_tickschedule.moc"
