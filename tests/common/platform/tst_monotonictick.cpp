/*
 * Checks MonotonicTick::Milliseconds. By default it follows a steady clock in milliseconds. With
 * SetSource installed, it cuts the source's 64-bit value to 32 bits. cleanup clears the source so
 * later tests use the real clock.
 */
#include "common/platform/MonotonicTick.h"

#include <QElapsedTimer>
#include <QtTest>

#include <thread>

class TestMonotonicTick : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { MonotonicTick::SetSource({}); }

    void followsTheSteadyClock();
    void wrapsAtThirtyTwoBits();
};

void TestMonotonicTick::followsTheSteadyClock()
{
    const quint32 first = MonotonicTick::Milliseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const quint32 elapsed = MonotonicTick::Milliseconds() - first;
    // 19 rather than 20 allows for clock rounding; the 5000 bound catches a clock in the wrong
    // unit.
    QVERIFY(elapsed >= 19);
    QVERIFY(elapsed < 5000);
}

void TestMonotonicTick::wrapsAtThirtyTwoBits()
{
    // Starts 16 ms before the 32-bit limit: 0xFFFFFFF0 plus 0x20 is 0x100000010, which cuts to
    // 0x10.
    quint64 now = 0xFFFFFFF0ull;
    MonotonicTick::SetSource([&now] { return now; });
    const quint32 before = MonotonicTick::Milliseconds();
    QCOMPARE(before, 0xFFFFFFF0u);
    now += 0x20;
    QCOMPARE(MonotonicTick::Milliseconds(), 0x10u);
    // Differences stay right across the wrap, as with the system tick count.
    QCOMPARE(quint32(MonotonicTick::Milliseconds() - before), 0x20u);
}

QTEST_GUILESS_MAIN(TestMonotonicTick)
#include "tst_monotonictick.moc"
