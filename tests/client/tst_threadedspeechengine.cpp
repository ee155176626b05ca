/*
 * Checks ThreadedSpeechEngine, which builds its inner engine through a factory on a thread other
 * than the caller's. Until the factory returns, the wrapper reports Starting and no voices, and it
 * keeps the locale, volume, voice and phrases it is given, handing them on once the engine exists.
 * SlowStart holds the factory back on a semaphore so the tests can act during that window, and
 * snapshot reads the inner engine's fields on the engine's own thread. A start that fails, with no
 * engine or an engine in BackendError, must still count as started, and destroying the wrapper
 * must not wait for a factory that is still running.
 */
#include "client/SpeechQueue.h"
#include "client/ThreadedSpeechEngine.h"
#include "support/client/RecordingSpeechEngine.h"

#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// A recording engine whose voices depend on its locale, as a real engine's do.
class LocaleVoicesEngine : public RecordingSpeechEngine
{
public:
    // The voices depend on the locale's language, so the test can tell which locale the wrapper
    // last listed voices for.
    QStringList voices() const override
    {
        if (m_Locale.language() == QLocale::Russian)
            return {QStringLiteral("anna")};
        return {QStringLiteral("bob"), QStringLiteral("carl")};
    }
};

// Makes the engine on the speech thread once the test lets it, as a speech service that takes
// its time to start; keeps where and what it made.
struct SlowStart
{
    QSemaphore gate;
    // Set as soon as the factory begins, so a test knows the speech thread is inside it.
    std::atomic<bool> making{false};
    std::atomic<QThread*> madeOn{nullptr};
    std::atomic<RecordingSpeechEngine*> made{nullptr};
    // Set when the made engine is destroyed, which shows that an engine left behind is still
    // deleted.
    std::atomic<bool> gone{false};
    // The default engine has two voices; a test may replace make before the wrapper is built, as
    // voicesAreThoseOfTheLatestLocale does.
    std::function<RecordingSpeechEngine*()> make = [] { return new RecordingSpeechEngine({"anna", "boris"}); };

    ThreadedSpeechEngine::Factory factory()
    {
        // The lambda holds this, so each test declares its SlowStart before the wrapper, and the
        // wrapper is destroyed first.
        return [this]() -> SpeechEngine* {
            making = true;
            // Bounded, so that an engine made on the caller's thread fails the test instead of
            // hanging it.
            gate.tryAcquire(1, 10000);
            madeOn = QThread::currentThread();
            RecordingSpeechEngine* engine = make();
            // The connection has no context object, so the lambda runs on whichever thread
            // destroys the engine; gone is atomic for that reason.
            QObject::connect(engine, &QObject::destroyed, [this] { gone = true; });
            // Stored after the connection is made, so a test that reads made finds an engine whose
            // destruction will be seen.
            made = engine;
            return engine;
        };
    }
};

// What the engine made on the speech thread was told, read on that thread.
struct Told
{
    QLocale m_Locale;
    double m_Volume = 0.0;
    int m_Voice = -1;
    QStringList m_Said;
};

Told snapshot(RecordingSpeechEngine* engine)
{
    Told copy;
    // BlockingQueuedConnection runs the lambda on the engine's thread and waits for it, so the
    // fields are read without racing that thread. Called from the engine's own thread, it would
    // deadlock.
    QMetaObject::invokeMethod(engine, [&] {
        copy.m_Locale = engine->m_Locale;
        copy.m_Volume = engine->m_Volume;
        copy.m_Voice = engine->m_Voice;
        copy.m_Said = engine->m_Said;
    }, Qt::BlockingQueuedConnection);
    return copy;
}

} // namespace

class TestThreadedSpeechEngine : public QObject
{
    Q_OBJECT

private slots:
    void settingUpLeavesTheCallerFreeAndCallsFollowInOrder();
    void phrasesQueuedBeforeTheEngineIsReadyAreSpokenOnceItIs();
    void voicesAreThoseOfTheLatestLocale();
    void anEngineThatFailsToComeUpSaysSo_data();
    void anEngineThatFailsToComeUpSaysSo();
    void closingDoesNotWaitForAnEngineStillStarting();
};

void TestThreadedSpeechEngine::settingUpLeavesTheCallerFreeAndCallsFollowInOrder()
{
    SlowStart slow;
    QElapsedTimer since;
    since.start();
    ThreadedSpeechEngine engine(slow.factory());
    // The constructor must return without waiting for the factory, which is held on the gate.
    QVERIFY(since.elapsed() < 5000);
    QSignalSpy started(&engine, &SpeechEngine::started);
    QCOMPARE(engine.state(), SpeechEngine::Starting);
    QVERIFY(!engine.isStarted());
    QVERIFY(engine.voices().isEmpty());

    const QLocale russian(QLocale::Russian, QLocale::Russia);
    engine.setLocale(russian);
    engine.setVolume(1.0);
    engine.setVoice(1);
    engine.say(QStringLiteral("рано"));
    // The wrapper reports the requested locale while it is still starting.
    QCOMPARE(engine.locale(), russian);

    slow.gate.release();
    QTRY_VERIFY(engine.isStarted());
    // started fires exactly once.
    QCOMPARE(started.size(), 1);
    QCOMPARE(engine.name(), QStringLiteral("recording"));
    QCOMPARE(engine.voices(), (QStringList{"anna", "boris"}));
    // The engine was made on another thread, not the caller's.
    QVERIFY(slow.madeOn != QThread::currentThread());
    const Told inner = snapshot(slow.made);
    QCOMPARE(inner.m_Locale, russian);
    QCOMPARE(inner.m_Volume, 1.0);
    QCOMPARE(inner.m_Voice, 1);
    QCOMPARE(inner.m_Said, QStringList{"рано"});
    // The engine is speaking what it was handed.
    QTRY_COMPARE(engine.state(), SpeechEngine::Speaking);
}

void TestThreadedSpeechEngine::phrasesQueuedBeforeTheEngineIsReadyAreSpokenOnceItIs()
{
    SlowStart slow;
    ThreadedSpeechEngine engine(slow.factory());
    SpeechQueue queue(&engine);
    queue.setPauseMs(20);
    queue.say(SpeechData(QStringLiteral("один")));
    queue.say(SpeechData(QStringLiteral("два")));
    QCOMPARE(queue.pending(), 2);

    slow.gate.release();
    // Once started, the wrapper takes "один" from the queue; "два" waits for that phrase to
    // finish.
    QTRY_COMPARE(queue.pending(), 1);
    QTRY_COMPARE(engine.state(), SpeechEngine::Speaking);
    QCOMPARE(snapshot(slow.made).m_Said, QStringList{"один"});
    RecordingSpeechEngine* inner = slow.made;
    // finish is run through a queued call on the inner engine's own thread; its report then
    // reaches the queue through the wrapper.
    QMetaObject::invokeMethod(inner, [inner] { inner->finish(); });
    QTRY_COMPARE(queue.pending(), 0);
    QTRY_COMPARE(snapshot(slow.made).m_Said, (QStringList{"один", "два"}));
}

void TestThreadedSpeechEngine::voicesAreThoseOfTheLatestLocale()
{
    SlowStart slow;
    slow.make = [] { return new LocaleVoicesEngine; };
    ThreadedSpeechEngine engine(slow.factory());
    engine.setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    // Two locale changes before the start: only the latest may decide the voices.
    engine.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    slow.gate.release();
    QTRY_VERIFY(engine.isStarted());
    QCOMPARE(engine.voices(), (QStringList{"bob", "carl"}));

    engine.setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    // Not the English voices while the Russian ones are being listed.
    QVERIFY(engine.voices().isEmpty());
    // The Russian list appears once the speech thread has listed it.
    QTRY_COMPARE(engine.voices(), QStringList{"anna"});
}

void TestThreadedSpeechEngine::anEngineThatFailsToComeUpSaysSo_data()
{
    QTest::addColumn<bool>("noEngine");
    QTest::newRow("engine in error") << false;
    QTest::newRow("no engine") << true;
}

void TestThreadedSpeechEngine::anEngineThatFailsToComeUpSaysSo()
{
    QFETCH(bool, noEngine);
    // The two rows cover a factory that returns null and an engine that is already in
    // BackendError.
    ThreadedSpeechEngine::Factory factory = [noEngine]() -> SpeechEngine* {
        if (noEngine)
            return nullptr;
        auto* engine = new RecordingSpeechEngine;
        engine->m_State = SpeechEngine::BackendError;
        return engine;
    };
    ThreadedSpeechEngine engine(factory);
    QSignalSpy states(&engine, &SpeechEngine::stateChanged);
    engine.setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    engine.setVoice(0);
    // Even a failed start counts as started, so callers stop waiting.
    QTRY_VERIFY(engine.isStarted());
    QCOMPARE(engine.state(), SpeechEngine::BackendError);
    // Exactly one change, straight from Starting to BackendError; the locale and voice set before
    // it add no more.
    QCOMPARE(states.size(), 1);
    QCOMPARE(states.at(0).at(0).value<SpeechEngine::State>(), SpeechEngine::BackendError);
    QVERIFY(engine.voices().isEmpty());
}

void TestThreadedSpeechEngine::closingDoesNotWaitForAnEngineStillStarting()
{
    SlowStart slow;
    auto engine = std::make_unique<ThreadedSpeechEngine>(slow.factory());
    engine->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    // Wait until the speech thread is inside the factory, held on the gate, before closing.
    QTRY_VERIFY(slow.making);
    QElapsedTimer since;
    since.start();
    engine.reset();
    // Closing returns within StopWaitMs plus 3 s of slack, although the gate may hold the factory
    // for up to 10 s.
    QVERIFY(since.elapsed() < ThreadedSpeechEngine::StopWaitMs + 3000);

    // Once made, the engine left behind goes on its own thread, with nobody to report to.
    slow.gate.release();
    QTRY_VERIFY(slow.gone);
}

QTEST_GUILESS_MAIN(TestThreadedSpeechEngine)
#include "tst_threadedspeechengine.moc"
