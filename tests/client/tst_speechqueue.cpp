/*
 * Checks SpeechQueue driven by a recording engine. The tests expect say to speak at once when the
 * engine is idle and otherwise to keep the phrase pending. When the engine reports through finish
 * that it is done, the next phrase starts only after the pause set by setPauseMs. With sounds off,
 * nothing is spoken and nothing new is queued; with no engine, the phrases stay pending.
 */
#include "client/SpeechQueue.h"
#include "support/client/RecordingSpeechEngine.h"

#include <QtTest>

class TestSpeechQueue : public QObject
{
    Q_OBJECT

private slots:
    void phrasesFollowOneAnotherWithAPause();
    void soundsOffQueuesNothingAndSpeaksNothing();
    void noEngineKeepsThePhrases();
    void aPhraseIsNeverCutOffByTheNext();
};

void TestSpeechQueue::phrasesFollowOneAnotherWithAPause()
{
    RecordingSpeechEngine engine;
    SpeechQueue queue(&engine);
    queue.setPauseMs(50);
    queue.say(SpeechData(QStringLiteral("один")));
    // The engine was idle, so the first phrase is spoken inside say itself.
    QCOMPARE(engine.m_Said, QStringList{"один"});
    queue.say(SpeechData(QStringLiteral("два")));
    queue.say(SpeechData(QStringLiteral("три")));
    QCOMPARE(queue.pending(), 2);

    QElapsedTimer since;
    since.start();
    engine.finish();
    // Two waiting: the next follows after the pause, not at once.
    QCOMPARE(engine.m_Said.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(engine.m_Said.size(), 2, 2000);
    // The pause is 50 ms; the 5 ms of slack allows for coarse timers.
    QVERIFY(since.elapsed() >= 45);
    QCOMPARE(engine.m_Said.last(), QStringLiteral("два"));
    engine.finish();
    QTRY_COMPARE_WITH_TIMEOUT(engine.m_Said.size(), 3, 2000);
    QCOMPARE(engine.m_Said.last(), QStringLiteral("три"));
    QCOMPARE(queue.pending(), 0);
}

void TestSpeechQueue::soundsOffQueuesNothingAndSpeaksNothing()
{
    RecordingSpeechEngine engine;
    // The engine starts out busy, so the first phrase waits in the queue instead of being spoken.
    engine.m_State = SpeechEngine::Speaking;
    SpeechQueue queue(&engine);
    queue.setPauseMs(10);
    queue.say(SpeechData(QStringLiteral("раньше")));
    queue.setSoundsOff(true);
    queue.say(SpeechData(QStringLiteral("потом")));
    // Only the phrase from before sounds went off is pending; "потом" was not queued.
    QCOMPARE(queue.pending(), 1);
    engine.finish();
    QTest::qWait(50);
    QVERIFY(engine.m_Said.isEmpty());
    // The phrase queued before sounds went off is neither spoken nor dropped.
    QCOMPARE(queue.pending(), 1);
}

void TestSpeechQueue::noEngineKeepsThePhrases()
{
    SpeechQueue queue(nullptr);
    queue.say(SpeechData(QStringLiteral("a")));
    // Processing with no engine leaves the phrase in the queue instead of discarding it.
    queue.process();
    QCOMPARE(queue.pending(), 1);
}

void TestSpeechQueue::aPhraseIsNeverCutOffByTheNext()
{
    RecordingSpeechEngine engine;
    SpeechQueue queue(&engine);
    queue.setPauseMs(30);
    queue.say(SpeechData(QStringLiteral("1")));
    queue.say(SpeechData(QStringLiteral("2")));
    queue.say(SpeechData(QStringLiteral("3")));
    // "2" now waits out the 30 ms pause.
    engine.finish();
    // Queued while the first pause runs: a second pause timer starts.
    queue.say(SpeechData(QStringLiteral("4")));
    QTRY_COMPARE_WITH_TIMEOUT(engine.m_Said.size(), 2, 2000);
    // "2" is being spoken; the second timer must not start "3" over it.
    QTest::qWait(100);
    QCOMPARE(engine.m_Said.size(), 2);
    engine.finish();
    QTRY_COMPARE_WITH_TIMEOUT(engine.m_Said.size(), 3, 2000);
    QCOMPARE(engine.m_Said.last(), QStringLiteral("3"));
}

QTEST_GUILESS_MAIN(TestSpeechQueue)
#include "tst_speechqueue.moc"
