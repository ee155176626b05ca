/*
 * Tests the screen base class through a FakeScreenHost, which advances ticks and records what the
 * screen shows, logs and sends, and a RecordingScreen, which exposes the base class's fields and
 * records performed selections. A requested state takes effect only on the next tick. Classifier
 * answers are maps whose values name a cell or the pause screen. A flash registered with code 2
 * opens an epoch, which fills from sample batches and is sent once complete. The helpers build
 * rows whose column 9 holds their own millisecond, so times() and span() turn an epoch's rows into
 * lists of times that can be compared.
 */
#include "common/services/DataNetworkWorker.h"
#include "engine/screen/MainWindowProceedAbstract.h"
#include "engine/states/MainTimerStateBase.h"
#include "support/ClassifierPeer.h"
#include "support/engine/FakeScreenHost.h"
#include "support/engine/RecordingScreen.h"
#include "support/TempWorkDir.h"

#include <QtTest>

#include <cmath>

using IntMap = QMap<int, int>;

namespace {

// One sample row per millisecond: every value tells its own time.
SampleRow rowAt(qint64 ms)
{
    // Channels 0 to 7 encode both the time and the channel: at 3000 ms channel 2 holds 0.003 +
    // 0.0000002. Rows therefore differ in their content, not only in column 9, which the datagram
    // test relies on.
    SampleRow row{};
    for (int i = 0; i < 8; ++i)
        row[size_t(i)] = double(ms) * 1e-6 + i * 1e-7;
    row[8] = 0;
    // Column 9 carries the exact millisecond that times() reads back; column 8 stays zero.
    row[9] = double(ms);
    return row;
}

// Consecutive milliseconds from firstMs, so rowsFrom(3900, 150) covers 3900 to 4049.
QVector<SampleRow> rowsFrom(qint64 firstMs, int count)
{
    QVector<SampleRow> rows;
    for (int i = 0; i < count; ++i)
        rows.append(rowAt(firstMs + i));
    return rows;
}

QList<qint64> times(const QVector<SampleRow>& rows)
{
    QList<qint64> out;
    for (const SampleRow& row : rows)
        out.append(qint64(row[9]));
    return out;
}

// Inclusive at both ends, so span(1999, 2998) has 1000 entries; it is empty when first is greater
// than last.
QList<qint64> span(qint64 first, qint64 last)
{
    QList<qint64> out;
    for (qint64 t = first; t <= last; ++t)
        out.append(t);
    return out;
}

// Puts the screen into flashing without letting it flash (its flash time is zero).
void enterBlinkDark(FakeScreenHost& host, RecordingScreen& screen)
{
    // With a zero flash time the blink state lights no cell and opens no epoch, so answers can be
    // fed during flashing without flashes changing the counts.
    host.m_Scheme.m_ShowStimulTime = 0;
    screen.requestedState = STATE_BLINK;
    host.tick(screen);
    // On failure, QCOMPARE in a void helper returns only from the helper; the calling test records
    // the failure and goes on.
    QCOMPARE(screen.currentState, int(STATE_BLINK));
}

} // namespace

// QTest runs each private slot as a test; a slot ending in _data supplies the rows that the slot
// of the same name fetches with QFETCH.
class tst_MainWindowProceedAbstract : public QObject
{
    Q_OBJECT

private slots:
    void constructionSetsTheBase();
    void stateChangesAtTheNextTick();
    void requestingTheCurrentStateKeepsItsObject();
    void answers_data();
    void answers();
    void pauseAnswerOnThePauseScreenChoosesCellOne();
    void secondAnswerBeforeResumeIsDropped();
    void answerWithoutChoiceLeavesNextAnswerOpen();
    void answerDuringCountdownChangesNothing();
    void nonSelectableDuringBlinkKeepsFlashing_data();
    void nonSelectableDuringBlinkKeepsFlashing();
    void selectionIsShownThenPerformedAndLogged();
    void registerStimulus_data();
    void registerStimulus();
    void withoutHostNothingIsRegistered();
    void logFlushesBeforeThe1002ndRecord();
    void epochHoldsHalfBeforeAndHalfAfterTheFlash();
    void emulatedEegIgnoresTimes();
    void flashBeforeTheBufferFillsForwardOnly();
    void shortBufferNeverRepeatsRowsAfterTheFlash();
    void restartFlashingDropsPendingEpochs();
    void epochGoesOutAsTheClassifierDatagram();
};

// The two numbers after the window give the grid as rows then columns. Before any tick the screen
// sits in STATE_FREEZE and has no state object.
void tst_MainWindowProceedAbstract::constructionSetsTheBase()
{
    FakeScreenHost host;
    RecordingScreen screen(&host, WINDOW_CHAT, 5, 9);
    QCOMPARE(screen.readyToFlash, 1);
    QCOMPARE(screen.selectedId, -1);
    QCOMPARE(screen.currentState, int(STATE_FREEZE));
    QVERIFY(!screen.state());
}

void tst_MainWindowProceedAbstract::stateChangesAtTheNextTick()
{
    FakeScreenHost host;
    RecordingScreen screen(&host, WINDOW_CONTACTS, 2, 2);
    screen.requestedState = STATE_WAIT_DIALOG;
    QVERIFY(!screen.state());
    // The request is applied only here. This tick creates the state object and runs its first
    // step, which puts up the countdown dialog.
    host.tick(screen);
    QCOMPARE(screen.currentState, int(STATE_WAIT_DIALOG));
    QVERIFY(screen.state());
    // The new state's first step ran in the same tick.
    QCOMPARE(host.m_DialogText, QStringLiteral("СТАРТ ЧЕРЕЗ 6"));
}

void tst_MainWindowProceedAbstract::requestingTheCurrentStateKeepsItsObject()
{
    FakeScreenHost host;
    RecordingScreen screen(&host, WINDOW_CONTACTS, 2, 2);
    enterBlinkDark(host, screen);
    MainTimerStateBase* state = screen.state();
    screen.requestedState = STATE_BLINK;
    // Requesting the running state again over five ticks neither rebuilds the state object nor
    // re-enters it, which would have sent a second reset packet.
    host.runTicks(screen, 5);
    QCOMPARE(screen.state(), state);
    QCOMPARE(host.m_ResetPackets, 1);
}

void tst_MainWindowProceedAbstract::answers_data()
{
    // The screen below has 2 × 3 = 6 cells, so keys and cell values from 0 to 5 are in range. QMap
    // iterates keys in ascending order, so a later in-range key overrides an earlier one. The
    // value 1000 asks for the pause screen even on an out-of-range key, and it cancels any cell
    // chosen before it.
    QTest::addColumn<IntMap>("answer");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<bool>("pauseShown");
    QTest::newRow("last key in range wins") << IntMap{{3, 5}, {4, 2}} << 2 << false;
    QTest::newRow("key out of range skipped") << IntMap{{3, 5}, {7, 2}} << 5 << false;
    QTest::newRow("empty answer") << IntMap{} << -1 << false;
    QTest::newRow("all keys out of range") << IntMap{{6, 1}, {9, 2}} << -1 << false;
    QTest::newRow("negative key") << IntMap{{-1, 3}} << -1 << false;
    QTest::newRow("value -1") << IntMap{{2, -1}} << -1 << false;
    QTest::newRow("negative value") << IntMap{{2, -7}} << -1 << false;
    QTest::newRow("value beyond the cells") << IntMap{{2, 6}} << -1 << false;
    QTest::newRow("pause after a cell") << IntMap{{0, 1}, {3, 1000}} << -1 << true;
    QTest::newRow("pause on a key out of range") << IntMap{{1, 2}, {40, 1000}} << -1 << true;
}

void tst_MainWindowProceedAbstract::answers()
{
    QFETCH(IntMap, answer);
    QFETCH(int, chosen);
    QFETCH(bool, pauseShown);
    FakeScreenHost host;
    RecordingScreen screen(&host, WINDOW_CONTACTS, 2, 3);
    enterBlinkDark(host, screen);

    // An accepted cell is highlighted and stored, and it sets classificationPending and turns the
    // request into STATE_SHOW_SELECT; a rejected answer leaves the request at STATE_BLINK.
    screen.onClassification(answer);
    QCOMPARE(host.m_ShownWindows, pauseShown ? QList<int>{WINDOW_BLOCKED} : QList<int>{});
    if (chosen >= 0) {
        QCOMPARE(host.m_ShownButtons, QList<int>{chosen});
        QCOMPARE(screen.selectedId, chosen);
        QCOMPARE(screen.requestedState, int(STATE_SHOW_SELECT));
        QVERIFY(screen.classificationPending);
    } else {
        QVERIFY(host.m_ShownButtons.isEmpty());
        QCOMPARE(screen.requestedState, int(STATE_BLINK));
        QVERIFY(!screen.classificationPending);
    }
}

void tst_MainWindowProceedAbstract::pauseAnswerOnThePauseScreenChoosesCellOne()
{
    FakeScreenHost host;
    // On the pause screen itself (1 × 2 cells) the pause value does not reopen the pause window
    // but selects cell 1.
    RecordingScreen screen(&host, WINDOW_BLOCKED, 1, 2);
    enterBlinkDark(host, screen);
    screen.onClassification(IntMap{{0, 1000}});
    QVERIFY(host.m_ShownWindows.isEmpty());
    QCOMPARE(host.m_ShownButtons, QList<int>{1});
    QVERIFY(screen.classificationPending);
}

void tst_MainWindowProceedAbstract::secondAnswerBeforeResumeIsDropped()
{
    FakeScreenHost host;
    RecordingScreen screen(&host, WINDOW_CONTACTS, 2, 3);
    // Makes the screen return to flashing after the selection, so the later answer has a blink
    // state to land in.
    screen.m_NextState = STATE_BLINK;
    enterBlinkDark(host, screen);
    screen.onClassification(IntMap{{1, 1}});
    // Dropped because classificationPending is still set from the first answer, so only cell 1 is
    // highlighted.
    screen.onClassification(IntMap{{2, 2}});
    QCOMPARE(host.m_ShownButtons, QList<int>{1});

    // The selection is performed after 3 s; the next flashing resumes and takes answers again.
    host.runTicks(screen, 301);
    // At 10 ms per tick, 300 ticks make the 3 s, and the extra tick covers the step that performs
    // the selection.
    QCOMPARE(screen.m_Selected, QList<int>{1});
    // This tick enters the blink state again, which clears classificationPending so that the
    // answer below is taken.
    host.tick(screen);
    QCOMPARE(screen.currentState, int(STATE_BLINK));
    QVERIFY(!screen.classificationPending);
    screen.onClassification(IntMap{{2, 4}});
    QCOMPARE(host.m_ShownButtons, (QList<int>{1, 4}));
}

void tst_MainWindowProceedAbstract::answerWithoutChoiceLeavesNextAnswerOpen()
{
    FakeScreenHost host;
    RecordingScreen screen(&host, WINDOW_CONTACTS, 2, 3);
    enterBlinkDark(host, screen);
    // Neither a -1 value nor an empty map sets classificationPending, so the third answer still
    // selects cell 4.
    screen.onClassification(IntMap{{2, -1}});
    screen.onClassification(IntMap{});
    screen.onClassification(IntMap{{1, 4}});
    QCOMPARE(host.m_ShownButtons, QList<int>{4});
}

void tst_MainWindowProceedAbstract::answerDuringCountdownChangesNothing()
{
    FakeScreenHost host;
    RecordingScreen screen(&host, WINDOW_CONTACTS, 2, 3);
    screen.requestedState = STATE_WAIT_DIALOG;
    host.tick(screen);
    // With the dialog hidden, only the state itself can be what refuses the cell.
    host.hideDialog();
    const int resets = host.m_ResetPackets;
    // Outside flashing a valid cell is refused with no reset packet, no highlight and no change to
    // the requested state.
    QVERIFY(!screen.acceptPrediction(2));
    QCOMPARE(screen.requestedState, int(STATE_WAIT_DIALOG));
    QVERIFY(host.m_ShownButtons.isEmpty());
    QCOMPARE(host.m_ResetPackets, resets);
}

void tst_MainWindowProceedAbstract::nonSelectableDuringBlinkKeepsFlashing_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("dialogUp");
    QTest::addColumn<int>("resets");
    // Cells run from 0 to 5, and cell 2 is disabled. During flashing each refused id costs one
    // reset packet, except -1, which counts as no answer and sends none.
    QTest::newRow("disabled cell") << 2 << false << 1;
    QTest::newRow("beyond the cells") << 9 << false << 1;
    QTest::newRow("dialog shown") << 1 << true << 1;
    QTest::newRow("negative cell") << -5 << false << 1;
    QTest::newRow("no cell") << -1 << false << 0;
}

void tst_MainWindowProceedAbstract::nonSelectableDuringBlinkKeepsFlashing()
{
    QFETCH(int, id);
    QFETCH(bool, dialogUp);
    QFETCH(int, resets);
    FakeScreenHost host;
    RecordingScreen screen(&host, WINDOW_CONTACTS, 2, 3);
    host.m_DisabledButtons = {2};
    enterBlinkDark(host, screen);
    if (dialogUp)
        host.showDialog(QStringLiteral("x"));
    const int before = host.m_ResetPackets;
    QVERIFY(!screen.acceptPrediction(id));
    QCOMPARE(screen.requestedState, int(STATE_BLINK));
    QCOMPARE(host.m_ResetPackets - before, resets);
    QVERIFY(host.m_ShownButtons.isEmpty());
}

void tst_MainWindowProceedAbstract::selectionIsShownThenPerformedAndLogged()
{
    FakeScreenHost host;
    host.m_EegBaseMs = 5000;
    RecordingScreen screen(&host, WINDOW_CONTACTS, 2, 3);
    enterBlinkDark(host, screen);
    // Cleared after flashing starts, so the only record left to count is the selection's.
    host.m_Log.clear();
    screen.onClassification(IntMap{{0, 3}});
    host.tick(screen);
    QCOMPARE(screen.currentState, int(STATE_SHOW_SELECT));
    // The highlight alone lasts at least 250 ticks; the loop then waits at most 100 more ticks for
    // the selection to be performed.
    host.runTicks(screen, 250);
    QVERIFY(screen.m_Selected.isEmpty());
    int ticks = 0;
    while (screen.m_Selected.isEmpty() && ticks < 100) {
        host.tick(screen);
        ++ticks;
    }
    QCOMPARE(screen.m_Selected, QList<int>{3});
    QCOMPARE(host.m_UnmarkCalls, 1);
    QCOMPARE(host.m_Log.count(), 1);
    const StimulusLogRecord record = host.m_Log.records().first();
    // Type 10 marks a selection, and its values are 0 followed by the chosen cell.
    QCOMPARE(record.type, 10);
    QCOMPARE(record.values, (QList<int>{0, 3}));
    QCOMPARE(record.windowId, int(WINDOW_CONTACTS));
    QCOMPARE(record.time, host.currentEegTime());
    // Performed once only.
    host.runTicks(screen, 400);
    // After 400 more ticks the list still holds one entry, so the selection is performed only
    // once.
    QCOMPARE(screen.m_Selected, QList<int>{3});
}

void tst_MainWindowProceedAbstract::registerStimulus_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("epoch");
    QTest::addColumn<QList<int>>("epochIds");
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("values");
    // Code 2 opens an epoch. Ids at or above the 6 cells are dropped from both the epoch and the
    // log record, so {1, 6, 9, 2} becomes {1, 2}. Code 10 logs without an epoch, and code -1 logs
    // its ids unchanged, without the leading 0.
    QTest::newRow("flash") << QList<int>{3, 4, 5} << 2 << true << QList<int>{3, 4, 5} << 3 << QList<int>{0, 3, 4, 5};
    QTest::newRow("flash beyond the cells") << QList<int>{1, 6, 9, 2} << 2 << true << QList<int>{1, 2} << 3
                                            << QList<int>{0, 1, 2};
    QTest::newRow("flash without cells") << QList<int>{} << 2 << true << QList<int>{} << 3 << QList<int>{0};
    QTest::newRow("selection") << QList<int>{3} << 10 << false << QList<int>{} << 10 << QList<int>{0, 3};
    QTest::newRow("recording start") << QList<int>{-1} << -1 << false << QList<int>{} << -1 << QList<int>{-1};
}

void tst_MainWindowProceedAbstract::registerStimulus()
{
    QFETCH(QList<int>, ids);
    QFETCH(int, code);
    QFETCH(bool, epoch);
    QFETCH(QList<int>, epochIds);
    QFETCH(int, type);
    QFETCH(QList<int>, values);
    FakeScreenHost host;
    host.m_EegBaseMs = 15000;
    RecordingScreen screen(&host, WINDOW_CHAT, 2, 3);
    screen.registerStimulus(ids, code);

    // A new epoch starts with no rows, marked for backfill and not done, and stamped with the EEG
    // time at registration.
    QCOMPARE(screen.pendingEpochs.size(), epoch ? 1 : 0);
    if (epoch) {
        const StimulusEpoch* e = screen.pendingEpochs.first();
        QCOMPARE(e->stimulusIds, epochIds);
        QCOMPARE(e->flashTime, host.currentEegTime());
        QCOMPARE(int(e->windowId), int(WINDOW_CHAT));
        QCOMPARE(int(e->needsBackfill), 1);
        QCOMPARE(int(e->done), 0);
        QVERIFY(e->rows.isEmpty());
    }
    QCOMPARE(host.m_Log.count(), 1);
    const StimulusLogRecord record = host.m_Log.records().first();
    QCOMPARE(record.type, type);
    QCOMPARE(record.values, values);
    QCOMPARE(record.time, host.currentEegTime());
    QCOMPARE(record.windowId, int(WINDOW_CHAT));
}

void tst_MainWindowProceedAbstract::withoutHostNothingIsRegistered()
{
    // With a null host, registering, collecting, ticking and answering all run and leave
    // pendingEpochs empty.
    RecordingScreen screen(nullptr, WINDOW_CHAT, 2, 3);
    screen.registerStimulus({1}, 2);
    screen.collectEpochs(rowsFrom(0, 10));
    screen.requestedState = STATE_BLINK;
    screen.tick();
    screen.onClassification(IntMap{{1, 1}});
    QVERIFY(screen.pendingEpochs.isEmpty());
}

void tst_MainWindowProceedAbstract::logFlushesBeforeThe1002ndRecord()
{
    TempWorkDir dir;
    FakeScreenHost host;
    host.m_Log.setFileName(dir.filePath("rec_info.csv"));
    RecordingScreen screen(&host, WINDOW_CHAT, 2, 3);
    for (int i = 0; i < 1001; ++i)
        screen.registerStimulus({i % 6}, 10);
    // 1001 records stay in memory, and no file is written yet.
    QCOMPARE(host.m_Log.count(), 1001);
    QVERIFY(!QFile::exists(dir.filePath("rec_info.csv")));
    // The 1002nd registration writes the header plus the 1001 buffered records, 1002 lines in all,
    // and keeps only the new record in memory.
    screen.registerStimulus({2}, 10);
    QCOMPARE(host.m_Log.count(), 1);
    const QByteArray file = dir.read("rec_info.csv");
    QCOMPARE(file.count('\n'), 1002);
    QVERIFY(file.startsWith("time; type; yes/no; cells id; win id\n"));
}

void tst_MainWindowProceedAbstract::epochHoldsHalfBeforeAndHalfAfterTheFlash()
{
    FakeScreenHost host;
    host.m_NowMs = 0;
    RecordingScreen screen(&host, WINDOW_CHAT, 2, 3);
    // 30 batches of 100 rows fill rows 0 to 2999 before the flash.
    for (int batch = 0; batch < 30; ++batch)
        host.deliverSamples(screen, rowsFrom(batch * 100, 100));

    host.m_NowMs = 3000;
    // Flash at 3000 ms. With the default epoch length the epoch needs 1000 rows on each side. The
    // 900 rows up to 3899 leave it pending, and the batch reaching 4049 completes it with rows
    // 3000 to 3999.
    screen.registerStimulus({1, 4}, 2);
    for (int batch = 0; batch < 9; ++batch)
        host.deliverSamples(screen, rowsFrom(3000 + batch * 100, 100));
    QVERIFY(host.m_SentEpochs.isEmpty());
    QCOMPARE(screen.pendingEpochs.size(), 1);
    host.deliverSamples(screen, rowsFrom(3900, 150));

    QCOMPARE(host.m_SentEpochs.size(), 1);
    QVERIFY(screen.pendingEpochs.isEmpty());
    const FakeScreenHost::SentEpoch& sent = host.m_SentEpochs.first();
    QCOMPARE(sent.stimulusIds, (QList<int>{1, 4}));
    QCOMPARE(sent.flashTime, qint64(3000));
    // The newest row before the flash (2999) is left out, as the classifier was trained.
    QCOMPARE(times(sent.rows), span(1999, 2998) + span(3000, 3999));
}

void tst_MainWindowProceedAbstract::emulatedEegIgnoresTimes()
{
    FakeScreenHost host;
    // In emulator mode neither the row times nor m_NowMs (50000, far from any row) place the
    // flash.
    host.m_Config.m_EegEmulator = 1;
    host.m_EpochLength = 1000;
    host.m_NowMs = 50000;
    RecordingScreen screen(&host, WINDOW_CHAT, 2, 3);
    host.deliverSamples(screen, rowsFrom(0, 800));
    screen.registerStimulus({0}, 2);
    // The 1000-row epoch takes half from each side. The first batch after the flash (800 to 1099)
    // backfills from its newest row, 1099, taking rows 599 to 1098. The after half starts at 800
    // and needs row 1299, which only the next batch brings.
    host.deliverSamples(screen, rowsFrom(800, 300));
    QCOMPARE(host.m_SentEpochs.size(), 0);
    host.deliverSamples(screen, rowsFrom(1100, 300));
    QCOMPARE(host.m_SentEpochs.size(), 1);
    // Backfilled at the first batch: the 500 rows before the newest buffered row.
    QCOMPARE(times(host.m_SentEpochs.first().rows), span(599, 1098) + span(800, 1299));
}

void tst_MainWindowProceedAbstract::flashBeforeTheBufferFillsForwardOnly()
{
    FakeScreenHost host;
    host.m_EpochLength = 1000;
    host.m_NowMs = 100;
    RecordingScreen screen(&host, WINDOW_CHAT, 2, 3);
    // Flash at 100 ms on an empty buffer. With no rows before it, all 1000 rows come from after it
    // (200 to 1199), and an epoch with no cells is still sent.
    screen.registerStimulus({}, 2);
    for (int batch = 0; batch < 10; ++batch)
        host.deliverSamples(screen, rowsFrom(200 + batch * 100, 100));
    QCOMPARE(host.m_SentEpochs.size(), 1);
    QCOMPARE(times(host.m_SentEpochs.first().rows), span(200, 1199));
    QVERIFY(host.m_SentEpochs.first().stimulusIds.isEmpty());
}

void tst_MainWindowProceedAbstract::shortBufferNeverRepeatsRowsAfterTheFlash()
{
    FakeScreenHost host;
    host.m_EpochLength = 1000;
    host.m_NowMs = 300;
    RecordingScreen screen(&host, WINDOW_CHAT, 2, 3);
    // Only rows 0 to 299 precede the flash at 300. Leaving out the newest gives 299 rows before,
    // so the after part grows to 701 rows (300 to 1000) to make 1000 without reusing any row.
    host.deliverSamples(screen, rowsFrom(0, 300));
    screen.registerStimulus({2}, 2);
    for (int batch = 0; batch < 8; ++batch)
        host.deliverSamples(screen, rowsFrom(300 + batch * 100, 100));
    QCOMPARE(host.m_SentEpochs.size(), 1);
    QCOMPARE(times(host.m_SentEpochs.first().rows), span(0, 298) + span(300, 1000));
}

void tst_MainWindowProceedAbstract::restartFlashingDropsPendingEpochs()
{
    FakeScreenHost host;
    RecordingScreen screen(&host, WINDOW_CHAT, 2, 3);
    screen.registerStimulus({1}, 2);
    screen.registerStimulus({2}, 2);
    screen.flashCycleMs = 70;
    // Values away from the defaults, so each reset below can be seen.
    screen.readyToFlash = 0;
    screen.errorText = QStringLiteral("x");
    screen.restartFlashing();
    QVERIFY(screen.pendingEpochs.isEmpty());
    QCOMPARE(screen.flashCycleMs, 0);
    QCOMPARE(screen.readyToFlash, 1);
    QVERIFY(screen.errorText.isEmpty());
    // Restarting goes back to the countdown dialog state rather than straight to flashing.
    QCOMPARE(screen.requestedState, int(STATE_WAIT_DIALOG));
}

void tst_MainWindowProceedAbstract::epochGoesOutAsTheClassifierDatagram()
{
    ClassifierPeer peer;
    QVERIFY(peer.listen());
    DataNetworkWorker link(nullptr, 0);
    // The link sends to the listening peer's port on loopback.
    QVERIFY(link.Bind(QStringLiteral("127.0.0.1"), peer.port(), QStringLiteral("127.0.0.1"), 0));

    FakeScreenHost host;
    host.setLink(&link);
    host.m_EpochLength = 1000;
    host.m_NowMs = 0;
    RecordingScreen screen(&host, WINDOW_CHAT_PIE, 5, 9);
    // 1000 buffered rows (0 to 999) let the flash at 1000 backfill its 500-row half before the
    // flash.
    host.deliverSamples(screen, rowsFrom(0, 1000));

    // Entering flashing resets the classifier first.
    enterBlinkDark(host, screen);
    host.m_NowMs = 1000;
    // The grid has 5 × 9 = 45 cells, so id 50 is dropped; the 500 rows that follow complete the
    // 1000-row epoch.
    screen.registerStimulus({7, 16, 25, 50}, 2);
    host.deliverSamples(screen, rowsFrom(1000, 500));
    QVERIFY(peer.waitForRequests(2));

    const ClassifierRequest reset = peer.requests().at(0);
    // The reset packet sent on entering flashing has type word 300, is 46 + 32 × 1000 bytes long
    // and carries no cells.
    QCOMPARE(reset.typeWord, quint16(300));
    QCOMPARE(reset.bytes.size(), 46 + 32 * 1000);
    QVERIFY(reset.stimulusIds().isEmpty());

    const ClassifierRequest block = peer.requests().at(1);
    QVERIFY(block.wellFormed);
    // Packet numbers continue from the reset packet.
    QCOMPARE(block.packetNumber, reset.packetNumber + 1);
    QCOMPARE(block.stimulusIds(), (QList<int>{7, 16, 25}));
    QCOMPARE(block.typeWord, quint16(0));
    QCOMPARE(block.rows.size(), 1000);
    // The half before the flash is 499 to 998, leaving out 999, the newest row before it; the half
    // after is 1000 to 1499.
    const QList<qint64> expected = span(499, 998) + span(1000, 1499);
    for (int i = 0; i < block.rows.size(); ++i) {
        const SampleRow row = rowAt(expected.at(i));
        // Each channel is sent as its value times 10^6, truncated to qint32.
        for (int ch = 0; ch < 8; ++ch)
            QCOMPARE(block.rows.at(i)[size_t(ch)], qint32(std::trunc(row[size_t(ch)] * 1000000.0)));
    }
}

// QTEST_GUILESS_MAIN supplies a main() with a QCoreApplication. The .moc include is needed because
// this .cpp declares the Q_OBJECT class.
QTEST_GUILESS_MAIN(tst_MainWindowProceedAbstract)
#include "tst_mainwindowproceedabstract.moc"
