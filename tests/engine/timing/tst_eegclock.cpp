/*
 * Checks EegClock. A default clock starts at base 0 and after restart(ms) counts on from that
 * value in real milliseconds. A clock built with a time source measures against the source's
 * reading at construction or at the last restart.
 */
#include "engine/timing/EegClock.h"

#include <QtTest>

class tst_EegClock : public QObject
{
    Q_OBJECT

private slots:
    void countsFromTheRecordingStart();
    void ownerSourceDrivesTheClock();
};

void tst_EegClock::countsFromTheRecordingStart()
{
    EegClock clock;
    QCOMPARE(clock.base(), qint64(0));
    QVERIFY(clock.now() >= 0);

    clock.restart(7200000);
    const qint64 first = clock.now();
    QVERIFY(first >= 7200000 && first < 7201000);
    QTest::qWait(30);
    const qint64 later = clock.now();
    QVERIFY2(later - first >= 25 && later - first < 1000, qPrintable(QString::number(later - first)));
}

void tst_EegClock::ownerSourceDrivesTheClock()
{
    qint64 host = 500;
    EegClock clock([&host] { return host; });
    host = 800;
    // The source read 500 at construction and reads 800 now, so 300 ms have elapsed.
    QCOMPARE(clock.now(), qint64(300));

    clock.restart(10000);
    QCOMPARE(clock.now(), qint64(10000));
    host = 1234;
    // restart(10000) happened at host 800, so host 1234 gives 10000 + 434.
    QCOMPARE(clock.now(), qint64(10434));
    QCOMPARE(clock.elapsed(), qint64(434));
}

QTEST_GUILESS_MAIN(tst_EegClock)
#include "tst_eegclock.moc"
