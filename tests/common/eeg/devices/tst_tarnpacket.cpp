/*
 * Checks TarnPacket::CheckFrame against frames built by the test peer, with one table row for each
 * result code, and checks that CodeName gives a text for each of the six codes. Every row expects
 * data type 2 and a previous counter of 7, so a good frame carries counter 8. The good frame has
 * 765 payload bytes and is checked against a length of 777, twelve bytes more.
 */
#include "common/eeg/devices/TarnPacket.h"
#include "support/TarnHeadsetPeer.h"

#include <QtTest>

namespace {

// The defaults give a data frame whose counter follows the 7 that checkCodes passes as the
// previous one.
QByteArray packet(quint8 type = 2, quint8 counter = 8, int payload = 765)
{
    return TarnHeadsetPeer::Frame(type, counter, QByteArray(payload, 'x'));
}

} // namespace

class TestTarnPacket : public QObject
{
    Q_OBJECT

private slots:
    void checkCodes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("compareCounter");
        QTest::addColumn<int>("code");

        const QByteArray good = packet();
        QTest::newRow("good") << good << 777 << true << 0;
        QByteArray badMagic = good;
        // Changing byte 1 breaks the magic and gives the ID code, 1.
        badMagic[1] = 0x56;
        QTest::newRow("magic") << badMagic << 777 << true << 1;
        QTest::newRow("length of another rate") << packet(2, 8, 1365) << 777 << true << 2;
        QTest::newRow("header where data expected") << packet(1) << 777 << true << 3;
        QByteArray badCrc = good;
        // Byte 100 lies inside the payload, so only the checksum disagrees and the CRC code, 4, is
        // expected.
        badCrc[100] = char(badCrc[100] ^ 1);
        QTest::newRow("crc") << badCrc << 777 << true << 4;
        // Counter 10 after 7 skips two frames and gives code 5; with compareCounter false the same
        // frame passes.
        QTest::newRow("counter jump") << packet(2, 10) << 777 << true << 5;
        QTest::newRow("counter jump ignored") << packet(2, 10) << 777 << false << 0;
        QTest::newRow("shorter than framing") << good.left(8) << 8 << true << 2;
        QTest::newRow("length beyond what arrived") << good.left(500) << 777 << true << 2;
        // Three bytes from the start of a good frame, with a matching length, still give the ID
        // code rather than the length code.
        QTest::newRow("three bytes") << good.left(3) << 3 << true << 1;
    }

    void checkCodes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, length);
        QFETCH(bool, compareCounter);
        QFETCH(int, code);
        // What arrived is held in a buffer of exactly its size, so ASan sees any read past it.
        std::vector<char> arrived(bytes.begin(), bytes.end());
        QCOMPARE(TarnPacket::CheckFrame(arrived.data(), static_cast<qsizetype>(arrived.size()), length, 2,
                                        compareCounter, 7),
                 code);
    }

    // A previous counter of 255 followed by counter 0 is no jump, because the counter wraps modulo
    // 256.
    void counterWrapsAt256()
    {
        const QByteArray bytes = packet(2, 0);
        QCOMPARE(TarnPacket::CheckFrame(bytes.constData(), bytes.size(), 777, 2, true, 255), 0);
    }

    void codeNames()
    {
        QCOMPARE(TarnPacket::CodeName(0), "No error");
        QCOMPARE(TarnPacket::CodeName(1), "Error ID");
        QCOMPARE(TarnPacket::CodeName(2), "Error Length");
        QCOMPARE(TarnPacket::CodeName(3), "Error Type");
        QCOMPARE(TarnPacket::CodeName(4), "Error CRC32");
        QCOMPARE(TarnPacket::CodeName(5), "Error Counter");
    }
};

QTEST_GUILESS_MAIN(TestTarnPacket)
#include "tst_tarnpacket.moc"
