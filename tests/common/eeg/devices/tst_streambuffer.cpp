/*
 * Tests StreamBuffer, a byte buffer filled by Append, read through At and Front, and emptied from
 * the front by Consume and DropBefore. The data rows fix where DropBefore cuts with and without a
 * marker, and the last test bounds the cost of many small skips in a row.
 */
#include "common/eeg/devices/StreamBuffer.h"

#include <QElapsedTimer>
#include <QtTest>

class TestStreamBuffer : public QObject
{
    Q_OBJECT

private slots:
    void dropBefore_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("keep");
        QTest::addColumn<QByteArray>("left");

        QTest::newRow("marker inside") << QByteArray("xyz\xAA\x00pq", 7) << 2 << QByteArray("\xAA\x00pq", 4);
        QTest::newRow("marker first") << QByteArray("\xAAxyz") << 2 << QByteArray("\xAAxyz");
        QTest::newRow("no marker: the last bytes stay") << QByteArray("abcdefg") << 2 << QByteArray("fg");
        QTest::newRow("no marker, keep nothing") << QByteArray("abcdefg") << 0 << QByteArray();
        // The marker at index 5 already lies in the last two bytes, so only the four bytes before
        // those go and "e\xAA" stays; the cut does not fall on the marker itself.
        QTest::newRow("marker among the kept bytes") << QByteArray("abcde\xAA") << 2 << QByteArray("e\xAA");
        QTest::newRow("fewer than kept") << QByteArray("ab") << 2 << QByteArray("ab");
        QTest::newRow("empty") << QByteArray() << 0 << QByteArray();
    }

    void dropBefore()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, keep);
        QFETCH(QByteArray, left);
        StreamBuffer buffer;
        buffer.Append(bytes);
        QCOMPARE(buffer.DropBefore(QByteArray(1, char(0xAA)), keep), bytes.size() - left.size());
        QCOMPARE(buffer.Front(buffer.Size()), left);
    }

    void consumedFrontIsDroppedOnAppend()
    {
        StreamBuffer buffer;
        buffer.Append("0123456789");
        buffer.Consume(7);
        // At and Front count from the first byte not yet consumed, and Front asked for more than
        // is held returns only what is held.
        QCOMPARE(buffer.At(0), quint8('7'));
        buffer.Append("ab");
        QCOMPARE(buffer.Front(100), QByteArray("789ab"));
        buffer.Consume(5);
        QVERIFY(buffer.IsEmpty());
    }

    // A marker byte after every few bytes of garbage, each skipped on its own, costs linear time.
    void skippingOneMarkerAtATimeIsLinear()
    {
        QByteArray bytes;
        for (int i = 0; i < 1 << 20; ++i)
            bytes.append("\xAA" "abc", 4);
        StreamBuffer buffer;
        buffer.Append(bytes);
        QElapsedTimer timer;
        timer.start();
        int steps = 0;
        // Each step consumes the marker at the front, then DropBefore removes the three letters up
        // to the next marker; the last group has no marker after it, so keep 2 leaves "bc" and the
        // loop ends after exactly 1 << 20 steps.
        while (buffer.Size() > 2) {
            buffer.Consume(1);
            buffer.DropBefore(QByteArray(1, char(0xAA)), 2);
            ++steps;
        }
        QCOMPARE(steps, 1 << 20);
        QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestStreamBuffer)
#include "tst_streambuffer.moc"
