/*
 * Checks PreciseTickTimer on a live event loop with a 10 ms period. Ticks land on a fixed timeline
 * counted from start(). An owner thread held up past several periods gets one late tick, not a
 * burst. Once stop() returns, no tick is delivered. Each test records dueMs() or counts ticks in a
 * timeout lambda, waits with QTRY_VERIFY, and stops the timer before checking.
 */
#include "engine/timing/PreciseTickTimer.h"

#include <QThread>
#include <QtTest>

class TestPreciseTickTimer : public QObject
{
    Q_OBJECT

private slots:
    void ticksKeepToTheTimeline();
    void busyOwnerSkipsTicksInsteadOfBursting();
    void noTickAfterStop();
};

void TestPreciseTickTimer::ticksKeepToTheTimeline()
{
    PreciseTickTimer timer(10);
    QList<qint64> due;
    connect(&timer, &PreciseTickTimer::timeout, this, [&] { due.append(timer.dueMs()); });
    // The clock is read before start(), so the first due time must be at least one period later.
    const qint64 startMs = PreciseTickTimer::nowNs() / 1000000;
    timer.start();
    QVERIFY(timer.isActive());
    QTRY_VERIFY(due.size() >= 5);
    timer.stop();
    QVERIFY(due.first() >= startMs + 10);
    // Each step between due times must be a positive multiple of 10. For example, 1010, 1020, 1040
    // passes with one tick skipped, but a 5 ms step or a repeated time fails.
    for (int i = 1; i < due.size(); ++i) {
        const qint64 step = due.at(i) - due.at(i - 1);
        QVERIFY2(step > 0 && step % 10 == 0, qPrintable(QString::number(step)));
    }
}

void TestPreciseTickTimer::busyOwnerSkipsTicksInsteadOfBursting()
{
    PreciseTickTimer timer(10);
    QList<qint64> due;
    connect(&timer, &PreciseTickTimer::timeout, this, [&] { due.append(timer.dueMs()); });
    timer.start();
    QTRY_VERIFY(!due.isEmpty());
    // The owner's thread is held up for ten periods: the ticks due meanwhile come as one.
    QThread::msleep(100);
    const int before = due.size();
    QTRY_VERIFY(due.size() >= before + 2);
    timer.stop();
    // The tick after the 100 ms stall is due at least ten periods after the one before it.
    QVERIFY(due.at(before) - due.at(before - 1) >= 100);
    // No two neighbouring due times are equal, so none is delivered twice.
    QCOMPARE(std::adjacent_find(due.begin(), due.end()), due.end());
}

void TestPreciseTickTimer::noTickAfterStop()
{
    PreciseTickTimer timer(10);
    int ticks = 0;
    connect(&timer, &PreciseTickTimer::timeout, this, [&] { ++ticks; });
    timer.start();
    QTRY_VERIFY(ticks >= 2);
    // A tick may be posted and not yet delivered as the timer stops; it is dropped.
    QThread::msleep(15);
    timer.stop();
    QVERIFY(!timer.isActive());
    const int atStop = ticks;
    // Two turns of the event loop would deliver any tick still queued.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(ticks, atStop);
}

QTEST_GUILESS_MAIN(TestPreciseTickTimer)
#include "tst_preciseticktimer.moc"
