/*
 * Tests a thread that generates AlertX24Packet samples: a packet counter in word 0, a sine on
 * channel 0, bounded whole numbers on the other channels, tilt values and a time-of-day split into
 * parts. The period in milliseconds is the rounded quotient of 1000 by the rate given to the
 * constructor. The tests start the thread with start() and poll TakeSamples(), adding each
 * returned batch to a running total. The last test checks the packet rate against a clock and
 * deletes a running generator, which must end its loop.
 */
#include "common/eeg/DataGeneratorThread.h"

#include <QElapsedTimer>
#include <QtTest>

#include <memory>

class TestDataGeneratorThread : public QObject
{
    Q_OBJECT

private slots:
    // First in this program: the class-wide counter starts at program start.
    void packetsCountFromZeroWithTheSineOnChannelOne()
    {
        DataGeneratorThread generator(256);
        // 1000 / 256 = 3.9 ms, rounded to 4.
        QCOMPARE(generator.Period(), 4);
        generator.start();
        QVector<AlertX24Packet> taken;
        // The comma expression appends each new batch before testing the size, so the check keeps
        // polling for up to 20 s until at least 100 packets have arrived.
        QTRY_VERIFY_WITH_TIMEOUT((taken += generator.TakeSamples(), taken.size() >= 100), 20000);
        for (int i = 0; i < taken.size(); ++i) {
            const AlertX24Packet& p = taken.at(i);
            QCOMPARE(p.words[0], float(i));
            QCOMPARE(p.words[6], 27.0f);
            // Packet i carries 100 times the sine of (i + 1) degrees; the expected value is
            // narrowed to float first so it matches the packet's float exactly.
            QCOMPARE(double(p.Channel(0)), double(float(100.0 * std::sin((i + 1) * M_PI / 180.0))));
            for (int c = 1; c < 24; ++c) {
                QVERIFY(p.Channel(c) >= -100.0f && p.Channel(c) <= 99.0f);
                QCOMPARE(p.Channel(c), std::trunc(p.Channel(c)));
            }
            for (int axis = 0; axis < 3; ++axis)
                QVERIFY(p.Tilt(axis) >= 0.0f && p.Tilt(axis) <= 99.0f);
            // The time of day, whole and in parts.
            QCOMPARE(p.words[1], float(((p.words[2] * 60 + p.words[3]) * 60 + p.words[4]) * 1000 + p.words[5]));
        }
        // Packet 89 is at 90 degrees, where the sine peaks at exactly 100.
        QCOMPARE(taken.at(89).Channel(0), 100.0f);
    }

    void periodIsTheRoundedRate_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("period");
        QTest::newRow("256 Hz") << 256 << 4;
        QTest::newRow("400 Hz") << 400 << 3; // 2.5 rounds away from zero
        // 1000 / 1000 = 1 ms.
        QTest::newRow("1000 Hz") << 1000 << 1;
    }

    void periodIsTheRoundedRate()
    {
        QFETCH(int, rate);
        QFETCH(int, period);
        QCOMPARE(DataGeneratorThread(rate).Period(), period);
    }

    void aboutTheRateAndEndedWhenDeleted()
    {
        auto generator = std::make_unique<DataGeneratorThread>(256);
        QElapsedTimer clock;
        clock.start();
        generator->start();
        int count = 0;
        // Polls every 20 ms for one second, adding up each batch.
        while (clock.elapsed() < 1000) {
            QTest::qWait(20);
            count += generator->TakeSamples().size();
        }
        // One last take catches packets made after the loop's final poll.
        count += generator->TakeSamples().size();
        const qint64 elapsed = clock.elapsed();
        // At most one packet every 4 ms; a loaded machine may sleep longer, never shorter.
        QVERIFY2(count <= elapsed / 4 + 1, qPrintable(QString::number(count)));
        // Half of the ideal 250 packets in one second must arrive even on a slow machine.
        QVERIFY2(count >= 50, qPrintable(QString::number(count)));
        QThread* thread = generator.get();
        // The thread is still running when the pointer is reset, so the destructor has a live loop
        // to stop.
        QVERIFY(thread->isRunning());
        generator.reset(); // waits for the loop to end; the sanitizers watch the buffer
    }
};

QTEST_GUILESS_MAIN(TestDataGeneratorThread)
#include "tst_datageneratorthread.moc"
