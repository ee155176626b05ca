#include "common/eeg/devices/TarnBlockSchedule.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

namespace {

using Step = TarnBlockSchedule::Step;

constexpr qint64 TwoHoursMs = 2 * 3600 * 1000;

// A headset streaming from a start command at 0 on its own clock: block k is whole after k + 1
// block times of that clock, crosses the link in 5 to 45 ms and is read by the next 10 ms poll.
class Headset
{
public:
    explicit Headset(double blockMs)
        : m_BlockMs(blockMs)
    {
    }

    qint64 Arrival(qint64 block)
    {
        const double sent = double(block + 1) * m_BlockMs + m_Random.bounded(5, 46);
        return qint64(std::ceil(sent / 10)) * 10;
    }

    static quint8 Counter(qint64 block) { return quint8(block + 1); }

private:
    double m_BlockMs = 0;
    QRandomGenerator m_Random{7};
};

// Hands every block from `first` up to `end` to the schedule as the device does; the verdicts
// that were not "next".
int Stream(TarnBlockSchedule& schedule, Headset& headset, qint64 first, qint64 end)
{
    int odd = 0;
    for (qint64 block = first; block < end; ++block) {
        const qint64 arrival = headset.Arrival(block);
        if (schedule.Classify(Headset::Counter(block), Headset::Counter(block - 1), false, arrival).step != Step::Next)
            ++odd;
        schedule.Received(arrival);
    }
    return odd;
}

} // namespace

Q_DECLARE_METATYPE(TarnBlockSchedule::Step)

class TestTarnBlockSchedule : public QObject
{
    Q_OBJECT

private slots:
    // Hours on a headset whose clock is 1 % off: blocks really lost are stood in for one by one,
    // and a counter that claims blocks its time cannot hold restarts the count, however far the
    // headset's time has drifted from the program's.
    void clockOffByOnePercentForTwoHours_data()
    {
        QTest::addColumn<double>("blockMs");
        // Blocks lost before the next one, or how far a counter jumps on a block that comes in
        // its own time.
        QTest::addColumn<int>("lost");
        QTest::addColumn<int>("jump");
        QTest::addColumn<Step>("step");
        QTest::addColumn<int>("standIns");
        QTest::newRow("1 % slow, three blocks lost") << 101.0 << 3 << 0 << Step::Lost << 3;
        QTest::newRow("1 % fast, three blocks lost") << 99.0 << 3 << 0 << Step::Lost << 3;
        QTest::newRow("1 % slow, counter jumps by five") << 101.0 << 0 << 5 << Step::CountRestarted << 0;
        QTest::newRow("1 % fast, counter jumps by five") << 99.0 << 0 << 5 << Step::CountRestarted << 0;
    }

    void clockOffByOnePercentForTwoHours()
    {
        QFETCH(double, blockMs);
        QFETCH(int, lost);
        QFETCH(int, jump);
        QFETCH(Step, step);
        QFETCH(int, standIns);
        TarnBlockSchedule schedule;
        schedule.Start(0);
        Headset headset(blockMs);
        const qint64 blocks = qint64(TwoHoursMs / blockMs);
        QCOMPARE(Stream(schedule, headset, 0, blocks), 0);
        QCOMPARE(schedule.Blocks(), blocks);

        const qint64 next = blocks + lost;
        const TarnBlockSchedule::Verdict verdict = schedule.Classify(
            Headset::Counter(next + jump), Headset::Counter(blocks - 1), false, headset.Arrival(next));
        QCOMPARE(verdict.step, step);
        QCOMPARE(verdict.standIns, standIns);
    }

    // The window counts reads, not time or blocks: after a stall longer than it, the blocks held up
    // come in one read, and blocks lost among them are stood in for by the time that the blocks
    // before the stall set.
    void lossInTheBurstAfterALongStall()
    {
        TarnBlockSchedule schedule;
        schedule.Start(0);
        Headset headset(TarnBlockSchedule::BlockMs);
        QCOMPARE(Stream(schedule, headset, 0, 100), 0);
        // 100 to 159 are held up until the 5 s stall ends; 130 and 131 are lost among them.
        const qint64 burst = headset.Arrival(159);
        for (qint64 block = 100; block < 130; ++block) {
            QCOMPARE(schedule.Classify(Headset::Counter(block), Headset::Counter(block - 1), false, burst).step,
                     Step::Next);
            schedule.Received(burst);
        }
        const TarnBlockSchedule::Verdict verdict =
            schedule.Classify(Headset::Counter(132), Headset::Counter(129), false, burst);
        QCOMPARE(verdict.step, Step::Lost);
        QCOMPARE(verdict.lost, 2);
        QCOMPARE(verdict.standIns, 2);
    }
};

QTEST_APPLESS_MAIN(TestTarnBlockSchedule)
#include "tst_tarnblockschedule.moc"
