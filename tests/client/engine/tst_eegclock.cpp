/*
 * Checks that a fresh EegClock has a base of zero and a non-negative now(). It also checks that
 * after restart(7200000), now() starts at that base and then advances by real elapsed
 * milliseconds.
 */
#include "client/engine/EegClock.h"

#include <QtTest>

class tst_EegClock : public QObject
{
    Q_OBJECT

private slots:
    void countsFromTheRecordingStart();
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

QTEST_GUILESS_MAIN(tst_EegClock)
#include "tst_eegclock.moc"
