/*
 * Checks FlashTimeline, which a caller steps with each tick's time and which answers Onset, Lit or
 * Dark. Run feeds the ticks and records the time of each onset and of the first Dark after a
 * flash; the tests compare those times with the timing set by setTiming. They cover steady
 * periods, one late tick, a stall that skips onsets, restart, zero or negative timing, and a
 * period change during a run.
 */
#include "engine/timing/FlashTimeline.h"

#include <QtTest>

namespace {

// A run of ticks 10 ms apart from `t0`, some of them late, each asking what is due; the onsets
// and flash ends as they were shown.
struct Run
{
    FlashTimeline timeline;
    QList<qint64> onsets;
    QList<qint64> ends;
    // True from an Onset until the next Dark, so only the first Dark after a flash counts as its
    // end.
    bool lit = false;

    void tickAt(qint64 dueMs)
    {
        switch (timeline.step(dueMs)) {
        case FlashTimeline::Onset:
            onsets.append(dueMs);
            lit = true;
            break;
        case FlashTimeline::Dark:
            if (lit)
                ends.append(dueMs);
            lit = false;
            break;
        case FlashTimeline::Lit:
            break;
        }
    }
};

} // namespace

class TestFlashTimeline : public QObject
{
    Q_OBJECT

private slots:
    void onsetsKeepThePeriod_data();
    void onsetsKeepThePeriod();
    void lateTickMovesOnlyTheTransitionItFallsOn_data();
    void lateTickMovesOnlyTheTransitionItFallsOn();
    void stallSkipsTheOnsetsItMissed();
    void restartStartsANewRunAtTheNextTick();
    void nothingFlashesWithoutAFlashTimeOrPeriod_data();
    void nothingFlashesWithoutAFlashTimeOrPeriod();
    void newPeriodCountsFromTheOnsetShowing();
};

void TestFlashTimeline::onsetsKeepThePeriod_data()
{
    QTest::addColumn<int>("flashMs");
    QTest::addColumn<int>("periodMs");
    QTest::newRow("chat defaults") << 130 << 200;
    QTest::newRow("game stage") << 70 << 320;
    QTest::newRow("no dark phase but the last tick") << 120 << 130;
    QTest::newRow("period off the tick grid") << 50 << 125;
}

void TestFlashTimeline::onsetsKeepThePeriod()
{
    QFETCH(int, flashMs);
    QFETCH(int, periodMs);
    Run run;
    run.timeline.setTiming(flashMs, periodMs);
    const qint64 t0 = 1000;
    // 10 ms ticks over exactly twenty periods, so twenty onsets fall due.
    for (qint64 t = t0; t < t0 + 20 * periodMs; t += 10)
        run.tickAt(t);
    QCOMPARE(run.onsets.size(), 20);
    for (int k = 0; k < run.onsets.size(); ++k) {
        // The first tick at or after each due time shows it.
        const qint64 due = t0 + k * periodMs;
        // Rounds the due time up to the tick grid: with period 125 the onset due at 1125 shows at
        // 1130.
        QCOMPARE(run.onsets.at(k), due + (10 - due % 10) % 10);
        // A flash must last at least flashMs and must end before the first tick after its due time
        // plus flashMs.
        QVERIFY(run.ends.at(k) - run.onsets.at(k) >= flashMs);
        QVERIFY(run.ends.at(k) < due + flashMs + 10);
    }
    QCOMPARE(run.timeline.skippedOnsets(), qint64(0));
}

void TestFlashTimeline::lateTickMovesOnlyTheTransitionItFallsOn_data()
{
    // The tick due at `lateAt` ms after the first onset comes `lateMs` late; the next is on time.
    QTest::addColumn<int>("lateAt");
    QTest::addColumn<int>("lateMs");
    QTest::newRow("onset, 9 ms") << 400 << 9;
    QTest::newRow("lit, 8 ms") << 450 << 8;
    QTest::newRow("flash end, 4 ms") << 530 << 4;
    QTest::newRow("dark, 9 ms") << 570 << 9;
    QTest::newRow("last dark tick, 9 ms") << 590 << 9;
}

void TestFlashTimeline::lateTickMovesOnlyTheTransitionItFallsOn()
{
    QFETCH(int, lateAt);
    QFETCH(int, lateMs);
    Run run;
    run.timeline.setTiming(130, 200);
    // Only the tick at lateAt is delayed; 400 is the third onset and 530 is the end of that flash.
    for (qint64 t = 0; t < 2000; t += 10)
        run.tickAt(t == lateAt ? t + lateMs : t);
    QCOMPARE(run.onsets.size(), 10);
    for (int k = 0; k < 10; ++k) {
        const qint64 onset = k * 200;
        const qint64 end = onset + 130;
        // A late onset or end shows late, but every other transition stays on the 200 ms grid. The
        // final lateness check reads the last onset, at 1800, which came on time.
        QCOMPARE(run.onsets.at(k), onset == lateAt ? onset + lateMs : onset);
        QCOMPARE(run.ends.at(k), end == lateAt ? end + lateMs : end);
    }
    QCOMPARE(run.timeline.onsetLatenessMs(), qint64(0));
}

void TestFlashTimeline::stallSkipsTheOnsetsItMissed()
{
    Run run;
    run.timeline.setTiming(130, 200);
    for (qint64 t = 0; t <= 150; t += 10)
        run.tickAt(t);
    // A stall of 470 ms: onsets 1 to 3 fall into it; the last of them is shown at once.
    for (qint64 t = 620; t < 1500; t += 10)
        run.tickAt(t);
    // The onset shown at 620 is the one due at 600; the ones due at 200 and 400 count as the two
    // skipped, and the schedule resumes at 800.
    QCOMPARE(run.onsets.mid(0, 3), (QList<qint64>{0, 620, 800}));
    QCOMPARE(run.onsets.last(), qint64(1400));
    QCOMPARE(run.timeline.skippedOnsets(), qint64(2));
    QCOMPARE(run.timeline.onsetMs(), qint64(1400));
    // The late onset still ends on time: its flash time counts from when it was due.
    QCOMPARE(run.ends.at(1), qint64(730));
}

void TestFlashTimeline::restartStartsANewRunAtTheNextTick()
{
    Run run;
    run.timeline.setTiming(130, 200);
    for (qint64 t = 0; t < 250; t += 10)
        run.tickAt(t);
    // restart ends the run: the timeline stops running and onsetMs reads -1 until the next tick.
    run.timeline.restart();
    QVERIFY(!run.timeline.running());
    QCOMPARE(run.timeline.onsetMs(), qint64(-1));
    // The first tick after a restart is an onset at its own time, off the old grid.
    run.tickAt(3333);
    QCOMPARE(run.onsets.last(), qint64(3333));
    QCOMPARE(run.timeline.onsetMs(), qint64(3333));
    QCOMPARE(run.timeline.sinceOnsetMs(3343), qint64(10));
}

void TestFlashTimeline::nothingFlashesWithoutAFlashTimeOrPeriod_data()
{
    QTest::addColumn<int>("flashMs");
    QTest::addColumn<int>("periodMs");
    QTest::newRow("no flash time") << 0 << 200;
    QTest::newRow("no period") << 130 << 0;
    QTest::newRow("negative") << -10 << 200;
}

void TestFlashTimeline::nothingFlashesWithoutAFlashTimeOrPeriod()
{
    QFETCH(int, flashMs);
    QFETCH(int, periodMs);
    Run run;
    run.timeline.setTiming(flashMs, periodMs);
    for (qint64 t = 0; t < 1000; t += 10)
        QCOMPARE(run.timeline.step(t), FlashTimeline::Dark);
    QVERIFY(!run.timeline.running());
}

void TestFlashTimeline::newPeriodCountsFromTheOnsetShowing()
{
    Run run;
    run.timeline.setTiming(100, 200);
    for (qint64 t = 0; t <= 250; t += 10)
        run.tickAt(t);
    // Set after the onset at 200 has shown, so the next onset is due 300 ms after it, at 500, and
    // then at 800.
    run.timeline.setTiming(100, 300);
    for (qint64 t = 260; t < 1000; t += 10)
        run.tickAt(t);
    QCOMPARE(run.onsets, (QList<qint64>{0, 200, 500, 800}));
}

QTEST_APPLESS_MAIN(TestFlashTimeline)
#include "tst_flashtimeline.moc"
