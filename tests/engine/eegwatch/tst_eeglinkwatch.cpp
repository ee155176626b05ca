/*
 * Checks the link watch's tick arithmetic without any device. countPoll turns true only on the
 * 351st silent poll in a row and stays true after that. onSamples restarts the count, onConnected
 * zeroes it, and reconnectDue first fires on tick 1000.
 */
#include "engine/eegwatch/EegLinkWatch.h"

#include <QtTest>

class TestEegLinkWatch : public QObject
{
    Q_OBJECT

private slots:
    void lostAfterMoreThan350SilentPolls();
    void samplesResetTheSilence();
    void firstReconnectAfter1000TicksThenEvery100();
};

void TestEegLinkWatch::lostAfterMoreThan350SilentPolls()
{
    EegLinkWatch watch;
    for (int i = 0; i < 350; ++i)
        QVERIFY(!watch.countPoll());
    QVERIFY(watch.countPoll());
    QVERIFY(watch.countPoll());
}

void TestEegLinkWatch::samplesResetTheSilence()
{
    EegLinkWatch watch;
    for (int i = 0; i < 340; ++i)
        watch.countPoll();
    watch.onSamples();
    for (int i = 0; i < 350; ++i)
        QVERIFY(!watch.countPoll());
    QVERIFY(watch.countPoll());
    watch.onConnected();
    QCOMPARE(watch.ticksWithoutSamples(), 0);
}

void TestEegLinkWatch::firstReconnectAfter1000TicksThenEvery100()
{
    EegLinkWatch watch;
    QList<int> attempts;
    // Over ticks 1 to 1300, the first attempt lands on 1000 and the next three follow at 100-tick
    // steps.
    for (int tick = 1; tick <= 1300; ++tick) {
        if (watch.reconnectDue())
            attempts << tick;
    }
    QCOMPARE(attempts, (QList<int>{1000, 1100, 1200, 1300}));
}

QTEST_GUILESS_MAIN(TestEegLinkWatch)
#include "tst_eeglinkwatch.moc"
