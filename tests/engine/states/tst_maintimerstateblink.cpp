/*
 * Tests the flashing state on a fake host whose ticks fall 10 ms apart unless a test changes that.
 * Flashes and darkening follow a fixed timeline set by the scheme's flash and pause lengths in
 * ticks. A late or stalled tick shifts only the transition it falls on. Each flash is drawn,
 * swapped, logged and turned into a pending epoch. Other tests cover what entering the state does,
 * the single-cell, row/column and group flash orders, and the timed exit from the memory-game
 * result screen.
 */
#include "engine/screen/MainWindowProceedAbstract.h"
#include "engine/states/MainTimerStateBlink.h"
#include "support/engine/FakeScreenHost.h"
#include "support/engine/RecordingScreen.h"

#include <QtTest>

#include <algorithm>

namespace {

// Works on a copy, so the order of the recorded flashes stays intact for the checks that follow.
QList<int> sorted(QList<int> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Unlike the dark variant, this keeps the scheme's default flash time, so cells do light.
void enterBlink(FakeScreenHost& host, MainWindowProceedAbstract& screen)
{
    screen.requestedState = STATE_BLINK;
    host.tick(screen);
}

} // namespace

class tst_MainTimerStateBlink : public QObject
{
    Q_OBJECT

private slots:
    void flashTiming_data();
    void flashTiming();
    void lateTickMovesOnlyTheTransitionItFallsOn_data();
    void lateTickMovesOnlyTheTransitionItFallsOn();
    void stalledTicksDoNotCrowdTheNextOnsets();
    void cellsLeftLitGoDarkBeforeTheFirstFlash();
    void zeroFlashTimeNeverFlashes();
    void emptyMatrixOnlyDarkens();
    void notReadyToFlashStopsTheStep();
    void eachEntrySendsOneResetPacket();
    void eachFlashIsRegisteredAfterTheSwap();
    void singleCellOrderCoversTheMatrix();
    void rowColumnOrderStartsWithARow();
    void groupModeLightsOneColour();
    void groupModeOnOneCellFallsBack();
    void memoryResultScreenLeavesOnce_data();
    void memoryResultScreenLeavesOnce();
};

void tst_MainTimerStateBlink::flashTiming_data()
{
    QTest::addColumn<int>("flash");
    QTest::addColumn<int>("pause");
    QTest::addColumn<int>("tickMs");
    // Flash and pause are counted in ticks; the defaults row has 13 lit ticks and 6 dark ones.
    QTest::newRow("defaults") << 13 << 6 << 10;
    QTest::newRow("no pause") << 5 << 0 << 10;
    QTest::newRow("shortest") << 1 << 1 << 10;
    QTest::newRow("long pause") << 8 << 30 << 10;
}

void tst_MainTimerStateBlink::flashTiming()
{
    QFETCH(int, flash);
    QFETCH(int, pause);
    QFETCH(int, tickMs);
    FakeScreenHost host;
    host.m_TickMs = tickMs;
    host.m_Scheme.m_ShowStimulTime = flash;
    host.m_Scheme.m_HideStimulTime = pause;
    RecordingScreen screen(&host, WINDOW_CONTACTS, 3, 3);
    enterBlink(host, screen);
    const qint64 start = host.m_NowMs;
    host.runTicks(screen, 500);

    // A cycle is flash + pause + 1 ticks. With the defaults that is 13 + 6 + 1 = 20 ticks, or 200
    // ms, and each darkening comes 130 ms after its flash.
    const qint64 period = 10 * (flash + pause + 1);
    QVERIFY(host.m_Flashes.size() >= 5);
    QCOMPARE(host.m_Flashes.first().atMs, start);
    for (int i = 1; i < host.m_Flashes.size(); ++i)
        QCOMPARE(host.m_Flashes.at(i).atMs - host.m_Flashes.at(i - 1).atMs, period);
    QVERIFY(host.m_DarkenedAt.size() >= host.m_Flashes.size() - 1);
    for (int i = 0; i < host.m_DarkenedAt.size(); ++i)
        QCOMPARE(host.m_DarkenedAt.at(i) - host.m_Flashes.at(i).atMs, qint64(10 * flash));
}

void tst_MainTimerStateBlink::lateTickMovesOnlyTheTransitionItFallsOn_data()
{
    // The step of the cycle (a tick every 10 ms, the flash at step 0) whose tick comes late,
    // and by how much; the tick after it is on time again, as the main tick's timeline keeps it.
    // With the phases timed by summing tick intervals, the onset after a late one came early.
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("lateMs");
    QTest::newRow("onset, 3 ms") << 0 << 3;
    QTest::newRow("onset, 9 ms") << 0 << 9;
    QTest::newRow("lit, 8 ms") << 5 << 8;
    QTest::newRow("flash end, 4 ms") << 13 << 4;
    QTest::newRow("flash end, 9 ms") << 13 << 9;
    QTest::newRow("dark, 9 ms") << 17 << 9;
    QTest::newRow("last dark step, 9 ms") << 19 << 9;
}

void tst_MainTimerStateBlink::lateTickMovesOnlyTheTransitionItFallsOn()
{
    QFETCH(int, step);
    QFETCH(int, lateMs);
    FakeScreenHost host;
    host.m_Scheme.m_ShowStimulTime = 13;
    host.m_Scheme.m_HideStimulTime = 6;
    const qint64 cycle = 200;
    RecordingScreen screen(&host, WINDOW_CONTACTS, 3, 3);
    enterBlink(host, screen);
    const qint64 t0 = host.m_NowMs;
    // Runs to just before step `step` of the third cycle, so the late tick is due at t0 + 400 + 10
    // × step.
    host.runTicks(screen, 2 * 20 + step - 1);
    // The late tick arrives lateMs after its slot, and the next tick is shortened by the same
    // amount, which puts the timeline back on schedule.
    host.m_TickMs = 10 + lateMs;
    host.m_LateMs = lateMs;
    host.tick(screen);
    const qint64 lateTickAt = host.m_NowMs;
    host.m_TickMs = 10 - lateMs;
    host.m_LateMs = 0;
    host.tick(screen);
    host.m_TickMs = 10;
    host.runTicks(screen, 100);

    QVERIFY(host.m_Flashes.size() >= 7);
    for (int k = 0; k < host.m_Flashes.size(); ++k) {
        const qint64 due = t0 + k * cycle;
        // Only a transition due exactly at the late tick's slot moves to the late time. With step
        // 0 and 3 ms the third flash comes at t0 + 403, and with step 13 and 9 ms the darkening
        // comes at t0 + 539. Steps 5, 17 and 19 hold no transition and change nothing.
        QCOMPARE(host.m_Flashes.at(k).atMs, due == lateTickAt - lateMs ? lateTickAt : due);
    }
    for (int k = 0; k < host.m_DarkenedAt.size(); ++k) {
        const qint64 due = t0 + k * cycle + 130;
        QCOMPARE(host.m_DarkenedAt.at(k), due == lateTickAt - lateMs ? lateTickAt : due);
    }
}

void tst_MainTimerStateBlink::stalledTicksDoNotCrowdTheNextOnsets()
{
    FakeScreenHost host;
    host.m_Scheme.m_ShowStimulTime = 13;
    host.m_Scheme.m_HideStimulTime = 6;
    RecordingScreen screen(&host, WINDOW_CONTACTS, 3, 3);
    enterBlink(host, screen);
    const qint64 t0 = host.m_NowMs;
    // 15 ticks bring the clock to t0 + 150, so a single 470 ms tick ends at t0 + 620 and skips the
    // onsets due at 200, 400 and 600.
    host.runTicks(screen, 15);
    // The GUI thread stalls for 470 ms; the ticks it missed are not made up.
    host.m_TickMs = 470;
    host.tick(screen);
    host.m_TickMs = 10;
    host.runTicks(screen, 100);

    // Onsets 1 to 3 fell into the stall: the last of them is shown at once, late, and the
    // ones after it keep to the timeline.
    QVERIFY(host.m_Flashes.size() >= 5);
    // One flash stands in for the missed onsets and is shown at t0 + 620. Flash 2 falls at t0 +
    // 800, and later flashes keep 200 ms apart.
    QCOMPARE(host.m_Flashes.at(1).atMs, t0 + 150 + 470);
    for (int k = 2; k < host.m_Flashes.size(); ++k)
        QCOMPARE(host.m_Flashes.at(k).atMs, t0 + (k + 2) * 200);
    // Each flash shown opens exactly one epoch.
    QCOMPARE(host.m_Flashes.size(), screen.pendingEpochs.size());
}

void tst_MainTimerStateBlink::cellsLeftLitGoDarkBeforeTheFirstFlash()
{
    FakeScreenHost host;
    RecordingScreen screen(&host, WINDOW_CONTACTS, 3, 3);
    // Marks the cells as possibly lit, so the entry tick only darkens them and sets readyToFlash
    // back to 1.
    screen.readyToFlash = 0;
    enterBlink(host, screen);
    QVERIFY(host.m_Flashes.isEmpty());
    QCOMPARE(screen.readyToFlash, 1);
    const qint64 darkAt = host.m_NowMs;
    host.runTicks(screen, 45);
    QCOMPARE(host.m_Flashes.size(), 3);
    // The first flash comes one tick after the darkening; within 45 ticks that gives flashes at
    // +10, +210 and +410.
    QCOMPARE(host.m_Flashes.first().atMs, darkAt + 10);
}

void tst_MainTimerStateBlink::zeroFlashTimeNeverFlashes()
{
    FakeScreenHost host;
    host.m_Scheme.m_ShowStimulTime = 0;
    RecordingScreen screen(&host, WINDOW_CONTACTS, 3, 3);
    enterBlink(host, screen);
    host.runTicks(screen, 200);
    QVERIFY(host.m_Flashes.isEmpty());
    QVERIFY(screen.pendingEpochs.isEmpty());
}

void tst_MainTimerStateBlink::emptyMatrixOnlyDarkens()
{
    FakeScreenHost host;
    // With no rows in the grid, each step only darkens, about once per tick, and readyToFlash
    // returns to 1.
    RecordingScreen screen(&host, WINDOW_CONTACTS, 0, 3, 0);
    enterBlink(host, screen);
    screen.readyToFlash = 0;
    host.runTicks(screen, 50);
    QVERIFY(host.m_Flashes.isEmpty());
    QCOMPARE(screen.readyToFlash, 1);
    QVERIFY(host.m_UnflashCalls >= 40);
}

void tst_MainTimerStateBlink::notReadyToFlashStopsTheStep()
{
    FakeScreenHost host;
    // When the host reports it cannot flash, the step stops before darkening or timing anything,
    // so flashCycleMs stays 0.
    host.m_ReadyToFlash = false;
    RecordingScreen screen(&host, WINDOW_CONTACTS, 3, 3);
    enterBlink(host, screen);
    host.runTicks(screen, 50);
    QVERIFY(host.m_Flashes.isEmpty());
    QCOMPARE(screen.flashCycleMs, 0);
    QCOMPARE(host.m_UnflashCalls, 0);
}

void tst_MainTimerStateBlink::eachEntrySendsOneResetPacket()
{
    FakeScreenHost host;
    RecordingScreen screen(&host, WINDOW_CONTACTS, 3, 3);
    // Entering blink clears a pending classification, as well as sending the reset packet and
    // refreshing the unread count.
    screen.classificationPending = true;
    enterBlink(host, screen);
    QCOMPARE(host.m_ResetPackets, 1);
    QCOMPARE(screen.m_FlashingStarts, 1);
    QCOMPARE(host.m_UnreadRefreshes, 1);
    QVERIFY(!screen.classificationPending);
    host.runTicks(screen, 100);
    QCOMPARE(host.m_ResetPackets, 1);

    screen.requestedState = STATE_BEFORE_BLINK;
    // On this window the pause before flashing lasts 230 ticks, so 240 ticks are enough to
    // re-enter the blink state and send the second reset packet.
    host.runTicks(screen, 240);
    QCOMPARE(screen.currentState, int(STATE_BLINK));
    QCOMPARE(host.m_ResetPackets, 2);
    QCOMPARE(screen.m_FlashingStarts, 2);
}

void tst_MainTimerStateBlink::eachFlashIsRegisteredAfterTheSwap()
{
    FakeScreenHost host;
    RecordingScreen screen(&host, WINDOW_CHAT, 3, 3);
    enterBlink(host, screen);
    host.m_Log.clear();
    // Counting the entry tick as tick 0, these 99 ticks hold flashes at ticks 0, 20, 40, 60 and
    // 80.
    host.runTicks(screen, 99);
    QCOMPARE(host.m_Flashes.size(), 5);
    QCOMPARE(host.m_VsyncSwaps, 5);
    QCOMPARE(screen.pendingEpochs.size(), 5);
    QCOMPARE(screen.pendingEpochs.first()->stimulusIds, host.m_Flashes.first().ids);
    // The entry tick's flash was logged before the log was cleared, so records remain for 4 of the
    // 5 flashes. Each is a type 3 record of 0 followed by that flash's cell ids.
    QCOMPARE(host.m_Log.count(), 4);
    for (int i = 0; i < 4; ++i) {
        const StimulusLogRecord record = host.m_Log.records().at(i);
        QCOMPARE(record.type, 3);
        QCOMPARE(record.values, QList<int>{0} + host.m_Flashes.at(i + 1).ids);
        QCOMPARE(screen.pendingEpochs.at(i + 1)->stimulusIds, host.m_Flashes.at(i + 1).ids);
    }
}

void tst_MainTimerStateBlink::singleCellOrderCoversTheMatrix()
{
    FakeScreenHost host;
    RecordingScreen screen(&host, WINDOW_CONTACTS, 3, 3);
    screen.singleCell = true;
    enterBlink(host, screen);
    // 18 cycles of 20 ticks give two full orders over the 9 cells, one cell per flash.
    host.runTicks(screen, 20 * 18 - 1);
    QCOMPARE(host.m_Flashes.size(), 18);
    QList<int> first;
    QList<int> second;
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(host.m_Flashes.at(i).ids.size(), 1);
        first.append(host.m_Flashes.at(i).ids.first());
        second.append(host.m_Flashes.at(i + 9).ids.first());
    }
    QCOMPARE(sorted(first), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    QCOMPARE(sorted(second), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // Each order here ends with cell 8, and the second does not open with it, so no cell flashes
    // twice in a row across orders.
    QCOMPARE(first.last(), 8);
    QCOMPARE(second.last(), 8);
    // The next order never opens with the cell that closed the last one.
    QVERIFY(second.first() != 8);
}

void tst_MainTimerStateBlink::rowColumnOrderStartsWithARow()
{
    FakeScreenHost host;
    RecordingScreen screen(&host, WINDOW_CONTACTS, 3, 4);
    enterBlink(host, screen);
    host.runTicks(screen, 20 * 7 - 1);
    QCOMPARE(host.m_Flashes.size(), 7);
    QSet<QList<int>> lines;
    for (int i = 0; i < 7; ++i) {
        const QList<int> ids = host.m_Flashes.at(i).ids;
        // On 3 rows × 4 columns, a row is 4 consecutive ids and a column is 3 ids spaced 4 apart.
        const bool isRow = ids.size() == 4 && ids.at(1) == ids.at(0) + 1;
        const bool isColumn = ids.size() == 3 && ids.at(1) == ids.at(0) + 4;
        QVERIFY(isRow || isColumn);
        // The first 6 flashes alternate between rows and columns, starting with a row. With 3 rows
        // and 4 columns the seventh flash is the leftover column, and all 7 lines are distinct.
        if (i < 6)
            QCOMPARE(isRow, i % 2 == 0);
        lines.insert(ids);
    }
    QCOMPARE(lines.size(), 7);
    // Row 0 holds the cell to avoid and never opens the order.
    QVERIFY(host.m_Flashes.first().ids.first() != 0);
}

void tst_MainTimerStateBlink::groupModeLightsOneColour()
{
    FakeScreenHost host;
    RecordingScreen screen(&host, WINDOW_CHAT, 5, 9);
    screen.groupFlash = true;
    screen.cellsPerFlashCount = 4;
    enterBlink(host, screen);
    host.runTicks(screen, 20 * 30);
    QVERIFY(host.m_Flashes.size() >= 30);
    for (const FakeScreenHost::Flash& flash : qAsConst(host.m_Flashes)) {
        QCOMPARE(flash.ids.size(), 4);
        // The colour is the parity of row + column on the 9-column grid, a checkerboard, and all 4
        // cells of a flash share it.
        const int colour = (flash.ids.first() / 9 + flash.ids.first() % 9) % 2;
        for (int id : flash.ids)
            QCOMPARE((id / 9 + id % 9) % 2, colour);
    }
}

void tst_MainTimerStateBlink::groupModeOnOneCellFallsBack()
{
    FakeScreenHost host;
    RecordingScreen screen(&host, WINDOW_CHAT, 1, 1);
    screen.groupFlash = true;
    screen.cellsPerFlashCount = 4;
    enterBlink(host, screen);
    // A single cell cannot form a group of 4, so each flash lights cell 0 alone.
    host.runTicks(screen, 60);
    QVERIFY(host.m_Flashes.size() >= 3);
    for (const FakeScreenHost::Flash& flash : qAsConst(host.m_Flashes))
        QCOMPARE(flash.ids, QList<int>{0});
}

void tst_MainTimerStateBlink::memoryResultScreenLeavesOnce_data()
{
    QTest::addColumn<bool>("memoryMode");
    QTest::addColumn<int>("next");
    QTest::newRow("memory mode") << true << int(WINDOW_MEMORY_GAME_START);
    QTest::newRow("chat mode") << false << int(WINDOW_MAIN);
}

void tst_MainTimerStateBlink::memoryResultScreenLeavesOnce()
{
    QFETCH(bool, memoryMode);
    QFETCH(int, next);
    FakeScreenHost host;
    host.m_MemoryMode = memoryMode;
    // With m_MemoryGoalsTime 2 nothing is shown in the first 180 ticks. By 480 ticks exactly one
    // window has been shown: the game start in memory mode, the main window otherwise.
    host.m_Scheme.m_MemoryGoalsTime = 2;
    RecordingScreen screen(&host, WINDOW_MEMORY_GAME_RESULT, 2, 2);
    enterBlink(host, screen);
    host.runTicks(screen, 180);
    QVERIFY(host.m_ShownWindows.isEmpty());
    host.runTicks(screen, 300);
    QCOMPARE(host.m_ShownWindows, QList<int>{next});
}

// Supplies a main() with a QCoreApplication. The .moc include is needed because this .cpp declares
// the Q_OBJECT class.
QTEST_GUILESS_MAIN(tst_MainTimerStateBlink)
#include "tst_maintimerstateblink.moc"
