#include "game/level/LevelRun.h"

#include <QtTest>

namespace {

// The level screen as the run drives it, on the test's own clock. Every flash is answered at
// once as if its EEG had been sent, unless `holdEpochs` is set.
class RecordingLevelHost : public LevelRunHost
{
public:
    struct Marker
    {
        QList<int> ids;
        int code;
    };

    qint64 steadyMs() override { return now; }
    qint64 tickDueMs() override { return now - lateMs; }
    void showDialog(const QString& text) override { dialog = text; }
    void hideDialog() override { dialog.clear(); }
    void showBtn(int id) override { shown = id; }
    void flashBtn(const QList<int>& ids) override
    {
        lit = ids;
        flashTicks.append(tick);
        flashTimes.append(now);
    }
    void unFlashAllBtns() override
    {
        if (!lit.isEmpty())
            darkTimes.append(now);
        lit.clear();
    }
    void swapVsync() override {}
    void setProgress(int percents) override { progress.append(percents); }
    void pushFlashMarker(const QList<int>& ids, int code) override { markers.append({ids, code}); }
    bool epochsPending() override { return holdEpochs; }
    void requestResults() override { ++requests; }
    Link link() override { return linkState; }

    qint64 now = 1000 * 3600 * 23 + 59 * 60 * 1000 + 50 * 1000; // 23:59:50, the level crosses midnight
    int tick = 0;
    // How late the tick now running came after it was due.
    qint64 lateMs = 0;
    QString dialog;
    int shown = -1;
    QList<int> lit;
    QList<int> flashTicks;
    QList<qint64> flashTimes;
    QList<qint64> darkTimes;
    QList<int> progress;
    QList<Marker> markers;
    bool holdEpochs = false;
    int requests = 0;
    Link linkState = Link::Ok;
};

LevelParams defaultLevel()
{
    LevelParams p;
    p.rows = 4;
    p.cols = 4;
    p.flashTicks = 20;
    p.pauseTicks = 12;
    p.letters = 10;
    p.cycles = 5;
    p.keyboardType = 0;
    p.countdown = 6;
    p.restTime = 15;
    return p;
}

QList<int> targetsOf(int count, int cells)
{
    QList<int> targets;
    for (int i = 0; i < count; ++i)
        targets.append((i * 7 + 3) % cells);
    return targets;
}

// Ticks 10 ms at a time until `done` or the tick limit.
template <typename Done>
void runTicks(LevelRun& run, RecordingLevelHost& host, int limit, Done done)
{
    for (int i = 0; i < limit && !done(); ++i) {
        host.now += 10;
        ++host.tick;
        run.tick();
    }
}

} // namespace

// The level state machine on the test's ticks and clock.
class TestLevelRun : public QObject
{
    Q_OBJECT

private slots:
    void wholeLevelFlashesRowsAndColumnsAndAsksOnce();
    void damagedSchemeIsBounded_data();
    void damagedSchemeIsBounded();
    void noResetAnswerStopsBeforeTheFirstFlash();
    void linkFailuresStopTheLevel_data();
    void linkFailuresStopTheLevel();
    void reconnectionAfterTheRequestOnlyWaits();
    void classifierRecoveryShowsTheTargetAgain();
    void spaceShortensOnlyARestOfTwoSecondsOrMore();
    void singleCellsForOtherKeyboards();
    void newLevelDropsTheInterruptedLevelsFlashes();
    void flashesKeepTheTimelineThroughLateTicksAndAStall();
};

void TestLevelRun::wholeLevelFlashesRowsAndColumnsAndAsksOnce()
{
    RecordingLevelHost host;
    LevelRun run(&host, nullptr);
    const QList<int> targets = targetsOf(10, 16);
    run.start(defaultLevel(), targets, true);
    QCOMPARE(run.state(), LevelRun::Countdown);

    // The countdown shows its seconds, then the first target.
    host.now += 10;
    run.tick();
    QCOMPARE(host.dialog, QStringLiteral("СТАРТ ЧЕРЕЗ 6"));

    QList<int> restsBefore; // the progress when a rest begins: the target after it is taken
    LevelRun::State last = run.state();
    runTicks(run, host, 200000, [&] {
        if (run.state() == LevelRun::Countdown && last != LevelRun::Countdown)
            restsBefore.append(host.progress.last());
        last = run.state();
        return host.requests > 0;
    });
    QCOMPARE(host.requests, 1);
    QCOMPARE(run.state(), LevelRun::Message);
    QCOMPARE(run.message(), QStringLiteral("Жду результатов калибровки..."));
    QVERIFY(run.awaitsResult());

    QCOMPARE(host.progress, (QList<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    // A rest comes after every ceil(10 / 3) = 4 targets: before targets 5 and 9 (taken at 40
    // and 80 %). The target is registered when taken and again when shown after the rest.
    QCOMPARE(restsBefore, (QList<int>{40, 80}));

    int flashes = 0, onTarget = 0, shown = 0;
    int target = -1;
    for (const auto& m : host.markers) {
        if (m.code == 1) {
            QCOMPARE(m.ids.size(), 1);
            if (m.ids.first() != target || shown == 0) {
                QCOMPARE(m.ids.first(), targets.at(shown));
                ++shown;
            }
            target = m.ids.first();
            continue;
        }
        QCOMPARE(m.code, 2);
        QVERIFY2(shown > 0, "a flash before its target");
        QCOMPARE(m.ids.size(), 4); // a whole row or column of 4 x 4
        const bool row = m.ids.at(1) - m.ids.at(0) == 1;
        for (int i = 1; i < 4; ++i)
            QCOMPARE(m.ids.at(i) - m.ids.at(i - 1), row ? 1 : 4);
        ++flashes;
        onTarget += m.ids.contains(target) ? 1 : 0;
    }
    QCOMPARE(shown, 10);
    QCOMPARE(flashes, 400);
    QCOMPARE(onTarget, 100);
    // One flash every flash + pause ticks inside a target's run.
    QCOMPARE(host.flashTicks.at(1) - host.flashTicks.at(0), 32);

    // Nothing more is asked however long it waits.
    runTicks(run, host, 3000, [] { return false; });
    QCOMPARE(host.requests, 1);
}

void TestLevelRun::damagedSchemeIsBounded_data()
{
    QTest::addColumn<int>("flash");
    QTest::addColumn<int>("letters");
    QTest::addColumn<int>("cycles");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("targets");
    QTest::addColumn<int>("flashesPerTarget");

    QTest::newRow("flash 0") << 0 << 2 << 1 << 5 + 12 << 2 << 8;
    QTest::newRow("flash 1") << 1 << 2 << 1 << 5 + 12 << 2 << 8;
    QTest::newRow("flash 5 kept") << 5 << 2 << 1 << 5 + 12 << 2 << 8;
    QTest::newRow("letters 500") << 20 << 500 << 1 << 32 << 50 << 8;
    QTest::newRow("cycles 1000") << 20 << 1 << 1000 << 32 << 1 << 50 * 8;
}

void TestLevelRun::damagedSchemeIsBounded()
{
    QFETCH(int, flash);
    QFETCH(int, letters);
    QFETCH(int, cycles);
    QFETCH(int, interval);
    QFETCH(int, targets);
    QFETCH(int, flashesPerTarget);

    RecordingLevelHost host;
    LevelRun run(&host, nullptr);
    LevelParams p = defaultLevel();
    p.flashTicks = flash;
    p.letters = letters;
    p.cycles = cycles;
    p.restTime = 0;
    run.start(p, targetsOf(run.sane(p).letters, 16), true);
    runTicks(run, host, 2000000, [&] { return host.requests > 0; });
    QCOMPARE(host.requests, 1);
    QCOMPARE(host.flashTicks.at(1) - host.flashTicks.at(0), interval);
    int shown = 0, flashes = 0;
    for (const auto& m : host.markers)
        (m.code == 1 ? shown : flashes)++;
    QCOMPARE(shown, targets);
    QCOMPARE(flashes, targets * flashesPerTarget);
}

void TestLevelRun::noResetAnswerStopsBeforeTheFirstFlash()
{
    RecordingLevelHost host;
    LevelRun run(&host, nullptr);
    run.start(defaultLevel(), targetsOf(10, 16), false);
    runTicks(run, host, 100000, [&] { return run.state() == LevelRun::Message; });
    QCOMPARE(run.message(), QStringLiteral("Не получен ответ классификатора!"));
    QVERIFY(host.flashTicks.isEmpty());
    // Countdown 6 s, target 4 s, pause 2 s.
    QVERIFY(host.tick >= 1200 && host.tick <= 1300);
    // A late answer does not restart it.
    run.setClassifierAnswered();
    runTicks(run, host, 1000, [] { return false; });
    QCOMPARE(run.state(), LevelRun::Message);
    QVERIFY(host.flashTicks.isEmpty());
    QVERIFY(!run.awaitsResult());
}

void TestLevelRun::linkFailuresStopTheLevel_data()
{
    QTest::addColumn<int>("link");
    QTest::addColumn<QString>("message");
    QTest::newRow("no server") << int(LevelRunHost::Link::NoServer) << QStringLiteral("Отсутствует связь с сервером!");
    QTest::newRow("bad login") << int(LevelRunHost::Link::BadLogin)
                               << QStringLiteral("Неверный логин/пароль для связи с сервером!");
}

void TestLevelRun::linkFailuresStopTheLevel()
{
    QFETCH(int, link);
    QFETCH(QString, message);
    RecordingLevelHost host;
    LevelRun run(&host, nullptr);
    run.start(defaultLevel(), targetsOf(10, 16), true);
    runTicks(run, host, 100000, [&] { return host.flashTicks.size() == 3; });
    host.linkState = LevelRunHost::Link(link);
    runTicks(run, host, 200, [] { return false; });
    QCOMPARE(run.state(), LevelRun::Message);
    QCOMPARE(host.dialog, message);
    QCOMPARE(host.flashTicks.size(), 3);
}

void TestLevelRun::reconnectionAfterTheRequestOnlyWaits()
{
    RecordingLevelHost host;
    LevelRun run(&host, nullptr);
    LevelParams p = defaultLevel();
    p.letters = 1;
    p.cycles = 1;
    run.start(p, {5}, true);
    runTicks(run, host, 100000, [&] { return host.requests > 0; });
    const int flashes = host.flashTicks.size();
    run.stopWithMessage(QStringLiteral("ЭЭГ недоступно!"));
    run.resumeAfterPause();
    run.resumeAtTarget();
    runTicks(run, host, 2000, [] { return false; });
    QCOMPARE(run.state(), LevelRun::Message);
    QCOMPARE(host.dialog, QStringLiteral("Жду результатов калибровки..."));
    QCOMPARE(host.flashTicks.size(), flashes);
    QCOMPARE(host.requests, 1);
    QVERIFY(run.awaitsResult());
    run.end();
    QVERIFY(!run.awaitsResult());
}

void TestLevelRun::classifierRecoveryShowsTheTargetAgain()
{
    RecordingLevelHost host;
    LevelRun run(&host, nullptr);
    run.start(defaultLevel(), targetsOf(10, 16), true);
    runTicks(run, host, 100000, [&] { return host.flashTicks.size() == 3; });
    host.linkState = LevelRunHost::Link::NoServer;
    runTicks(run, host, 100, [] { return false; });
    QCOMPARE(run.state(), LevelRun::Message);
    host.linkState = LevelRunHost::Link::Ok;
    const int markers = host.markers.size();
    run.resumeAtTarget();
    QCOMPARE(run.state(), LevelRun::ShowTarget);
    QCOMPARE(host.markers.size(), markers + 1);
    QCOMPARE(host.markers.last().code, 1);
    QCOMPARE(host.markers.last().ids, QList<int>{run.currentTarget()});
    // The same target's remaining flashes follow: 5 passes of 8 in all.
    runTicks(run, host, 100000, [&] { return host.markers.size() > markers + 1 && host.markers.last().code == 1; });
    QCOMPARE(host.flashTicks.size(), 40);
}

void TestLevelRun::spaceShortensOnlyARestOfTwoSecondsOrMore()
{
    RecordingLevelHost host;
    LevelRun run(&host, nullptr);
    LevelParams p = defaultLevel();
    p.letters = 4; // rest after ceil(4 / 3) = 2 targets
    run.start(p, targetsOf(4, 16), true);
    QVERIFY(!run.shortenRest()); // the level's own countdown
    runTicks(run, host, 100000, [&] { return run.pendingRest() > 0; });
    QCOMPARE(run.pendingRest(), 15);
    QVERIFY(run.shortenRest());
    QCOMPARE(run.pendingRest(), 1);
    QVERIFY(!run.shortenRest());
    // The rest ends once one whole second has passed.
    const int before = host.tick;
    runTicks(run, host, 1000, [&] { return run.state() != LevelRun::Countdown; });
    QVERIFY(host.tick - before <= 101);

    RecordingLevelHost host1;
    LevelRun run1(&host1, nullptr);
    p.restTime = 1;
    run1.start(p, targetsOf(4, 16), true);
    runTicks(run1, host1, 100000, [&] { return run1.pendingRest() > 0; });
    QVERIFY(!run1.shortenRest());
}

void TestLevelRun::singleCellsForOtherKeyboards()
{
    RecordingLevelHost host;
    LevelRun run(&host, nullptr);
    LevelParams p = defaultLevel();
    p.keyboardType = 1;
    p.letters = 2;
    p.cycles = 2;
    run.start(p, {3, 9}, true);
    runTicks(run, host, 100000, [&] { return host.requests > 0; });
    int flashes = 0, onTarget = 0, target = -1;
    for (const auto& m : host.markers) {
        if (m.code == 1) {
            target = m.ids.first();
            continue;
        }
        QCOMPARE(m.ids.size(), 1);
        ++flashes;
        onTarget += m.ids.first() == target ? 1 : 0;
    }
    QCOMPARE(flashes, 2 * 2 * 16);
    QCOMPARE(onTarget, 2 * 2);
}

void TestLevelRun::newLevelDropsTheInterruptedLevelsFlashes()
{
    RecordingLevelHost host;
    LevelRun run(&host, nullptr);
    run.start(defaultLevel(), targetsOf(10, 16), true);
    runTicks(run, host, 100000, [&] { return host.flashTicks.size() == 3; });
    // Interrupted; the next level has a 5 x 9 matrix.
    LevelParams p = defaultLevel();
    p.rows = 5;
    p.cols = 9;
    p.letters = 1;
    p.cycles = 1;
    host.markers.clear();
    run.start(p, {20}, true);
    runTicks(run, host, 100000, [&] { return host.requests > 0; });
    int flashes = 0;
    for (const auto& m : host.markers) {
        if (m.code != 2)
            continue;
        ++flashes;
        QVERIFY(m.ids.size() == 9 || m.ids.size() == 5);
    }
    QCOMPARE(flashes, 5 + 9);
}

void TestLevelRun::flashesKeepTheTimelineThroughLateTicksAndAStall()
{
    RecordingLevelHost host;
    LevelRun run(&host, nullptr);
    run.start(defaultLevel(), targetsOf(2, 16), true);
    runTicks(run, host, 100000, [&] { return !host.flashTimes.isEmpty(); });
    QCOMPARE(host.flashTimes.size(), 1);
    const qint64 t0 = host.flashTimes.first();
    host.flashTimes = {0};

    // Ticks every 10 ms; those due at 640 (an onset) and 830 (a flash end) come 9 ms late, and
    // the GUI thread stalls from 1000 to 1700, over two onsets.
    for (qint64 due = 10; due < 2400; due += 10) {
        if (due > 1000 && due < 1700)
            continue;
        host.lateMs = due == 640 || due == 830 ? 9 : 0;
        host.now = t0 + due + host.lateMs;
        run.tick();
        if (host.flashTimes.size() > 1 && host.flashTimes.last() == host.now)
            host.flashTimes.last() -= t0;
    }
    for (qint64& time : host.darkTimes)
        time -= t0;
    // Flash 20 and pause 12 ticks: an onset every 320 ms, lit 190 ms. The late ticks move only
    // their own transition; the later onset of the stall is shown at once, the one before it
    // is skipped, and the flash shown late still ends on time.
    QCOMPARE(host.flashTimes, (QList<qint64>{0, 320, 649, 960, 1700, 1920, 2240}));
    QCOMPARE(host.darkTimes, (QList<qint64>{190, 510, 839, 1700, 1790, 2110}));
    // Every flash shown is registered once, at its tick.
    int flashMarkers = 0;
    for (const auto& marker : host.markers)
        flashMarkers += marker.code == 2 ? 1 : 0;
    QCOMPARE(flashMarkers, host.flashTimes.size());
}

QTEST_GUILESS_MAIN(TestLevelRun)
#include "tst_levelrun.moc"
