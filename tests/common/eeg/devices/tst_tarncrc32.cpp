#include "common/eeg/devices/TarnCrc32.h"
#include "support/TarnHeadsetPeer.h"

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
};

QTEST_GUILESS_MAIN(TestTarnCrc32)
#include "tst_tarncrc32.moc"
