#include "common/eeg/devices/TarnCrc32.h"
#include "support/TarnHeadsetPeer.h"

#include <QRandomGenerator>
#include <QRandomGenerator>
#include <QtTest>

class TestTarnCrc32 : public QObject
{
    Q_OBJECT

private slots:
    void knownValues_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<quint32>("crc");
        QTest::newRow("nothing") << QByteArray() << 0xFFFFFFFFu;
        QTest::newRow("abc") << QByteArray("abc") << 0x9C518B2Cu;
    }

    void knownValues()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(quint32, crc);
        QCOMPARE(TarnCrc32::Compute(bytes.constData(), bytes.size()), crc);
    }

    // The nibble table must give what shifting each bit through the polynomial gives.
    void tableMatchesBitwiseCrc()
    {
        QRandomGenerator random(7);
        for (int length : {1, 2, 3, 4, 5, 13, 777, 1377, 5900}) {
            QByteArray bytes(length, '\0');
            for (char& c : bytes)
                c = char(random.bounded(256));
            QCOMPARE(TarnCrc32::Compute(bytes.constData(), bytes.size()), TarnHeadsetPeer::Crc(bytes));
        }
    }

    // A reflected CRC (zlib's) would give another value: the byte order within the word matters.
    void differsFromReflectedCrc()
    {
        const QByteArray bytes("123456789");
        QVERIFY(TarnCrc32::Compute(bytes.constData(), bytes.size()) != 0xCBF43926u);
    }

    // Carried along a stream in steps of every kind, the window's CRC is the CRC computed afresh.
    void windowCarriedAlongEqualsComputed()
    {
        QRandomGenerator random(55);
        QByteArray stream(20000, '\0');
        for (char& c : stream)
            c = char(random.bounded(256));
        TarnCrc32Window window;
        qint64 position = 0;
        int length = 300;
        const int steps[] = {0, 1, 7, 299, 300, 301, 5000};
        for (int round = 0; round < 60; ++round) {
            position += steps[round % 7];
            if (round == 30)
                length = 777; // another packet length starts afresh
            if (position + length > stream.size())
                position = round; // and so does a step back
            QCOMPARE(window.Compute(position, stream.constData() + position, length),
                     TarnCrc32::Compute(stream.constData() + position, length));
        }
    }
};

QTEST_GUILESS_MAIN(TestTarnCrc32)
#include "tst_tarncrc32.moc"
