/*
 * Checks TarnStreamBuffer, a byte queue that Append fills at the back and Consume empties from the
 * front, and its Resynchronise, which drops bytes from the front until a magic starts the buffer.
 * Resynchronise drops at least one byte of a non-empty buffer, so a frame at the front is passed
 * over. When no magic is reached, it keeps the last packetLength - 1 bytes. The returned count
 * must match what Size, StartsWithMagic and Front show afterwards.
 */
#include "common/eeg/devices/TarnStreamBuffer.h"
#include "support/TarnHeadsetPeer.h"

#include <QElapsedTimer>
#include <QtTest>

class TestTarnStreamBuffer : public QObject
{
    Q_OBJECT

private slots:
    void resynchronise_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("packetLength");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<bool>("atMagic");

        const QByteArray packet = TarnHeadsetPeer::Frame(2, 1, QByteArray(20, 'p'));
        // The 8 garbage bytes are dropped and the 32-byte frame stays at the front.
        QTest::newRow("garbage before a packet") << QByteArray(QByteArray("garbage!") + packet) << 32 << 8 << true;
        // The front frame is dropped whole even though it is well formed, since the search starts
        // past its first byte.
        QTest::newRow("bad packet before a packet") << QByteArray(packet + packet) << 32 << 32 << true;
        // Never further than leaves a whole packet behind.
        QTest::newRow("no magic") << QByteArray(100, 'g') << 32 << 69 << false;
        // With 60 bytes, 29 are dropped and 31 kept, so the search stops before reaching the late
        // magic.
        QTest::newRow("magic too late") << QByteArray(QByteArray(50, 'g') + packet.left(10)) << 32 << 29 << false;
        // A buffer holding fewer bytes than a packet still loses exactly one byte.
        QTest::newRow("fewer than a packet") << QByteArray(10, 'g') << 32 << 1 << false;
        QTest::newRow("one byte") << QByteArray(1, 'g') << 32 << 1 << false;
    }

    void resynchronise()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, packetLength);
        QFETCH(int, skipped);
        QFETCH(bool, atMagic);
        TarnStreamBuffer buffer;
        buffer.Append(bytes);
        QCOMPARE(buffer.Resynchronise(packetLength), skipped);
        QCOMPARE(buffer.Size(), bytes.size() - skipped);
        QCOMPARE(buffer.StartsWithMagic(), atMagic);
        QCOMPARE(buffer.Front(buffer.Size()), bytes.mid(skipped));
    }

    void consumeAndAppendKeepOrder()
    {
        TarnStreamBuffer buffer;
        buffer.Append("abcdef");
        buffer.Consume(4);
        buffer.Append("gh");
        // Front returns at most what is held. Consume of more than is held empties the buffer, and
        // an empty buffer drops nothing.
        QCOMPARE(buffer.Front(10), QByteArray("efgh"));
        buffer.Consume(100);
        QVERIFY(buffer.IsEmpty());
        QCOMPARE(buffer.Resynchronise(12), 0);
    }

    // Skipping a long run of garbage must not move the rest of the buffer for every byte.
    void garbageCostsLinearTime()
    {
        const QByteArray packet = TarnHeadsetPeer::Frame(2, 1, QByteArray(1365, 'p'));
        // Eight MiB of garbage sit before a 1377-byte frame; every garbage byte must be dropped,
        // within the five-second bound below.
        QByteArray garbage(8 * 1024 * 1024, '\x55');
        TarnStreamBuffer buffer;
        buffer.Append(QByteArray(garbage + packet));
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(buffer.Resynchronise(packet.size()), garbage.size());
        QVERIFY(buffer.StartsWithMagic());
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestTarnStreamBuffer)
#include "tst_tarnstreambuffer.moc"
