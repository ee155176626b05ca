/*
 * Checks TarnTrailer::Parse, which reads a JSON object from at most the given number of bytes,
 * stopping at the first NUL. It takes three text-valued keys: the firmware version as a string,
 * the battery percentage as an integer and the block time as a double. Each key sets its own field
 * and, where one exists, its flag. A value that is not a JSON string, an unknown key, or text that
 * is not a whole JSON object leaves the fields at false, empty and zero.
 */
#include "common/eeg/devices/TarnTrailer.h"

#include <QtTest>

#include <vector>

class TestTarnTrailer : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("hasFirmware");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<bool>("hasBattery");
        QTest::addColumn<int>("battery");
        QTest::addColumn<double>("time");

        const QByteArray full = "{\"FW Version\":\"2.0.1\",\"Battery %\":\"87\",\"Block's Time\":\"1234.5\"}";
        QTest::newRow("all keys") << full << true << "2.0.1" << true << 87 << 1234.5;
        QTest::newRow("after the NUL ignored") << QByteArray(full + QByteArray("\0garbage{", 9)) << true << "2.0.1" << true << 87 << 1234.5;
        // The battery key is present, so hasBattery is set, but "full" reads as 0.
        QTest::newRow("battery not a number") << QByteArray("{\"Battery %\":\"full\"}") << false << "" << true << 0 << 0.0;
        QTest::newRow("other keys ignored") << QByteArray("{\"Temp\":\"31\",\"FW Version\":\"x\"}") << true << "x" << false << 0 << 0.0;
        // An array is valid JSON but not an object, so nothing is taken.
        QTest::newRow("no object") << QByteArray("[\"FW Version\",\"1\"]") << false << "" << false << 0 << 0.0;
        QTest::newRow("not json") << QByteArray("\xff\xfe garbage") << false << "" << false << 0 << 0.0;
        // An object cut short fails as a whole, so not even the key whose value began is taken.
        QTest::newRow("cut object") << QByteArray("{\"FW Version\":\"2.0") << false << "" << false << 0 << 0.0;
        // Numbers rather than quoted texts are ignored, so both flags stay false and the time
        // stays 0.
        QTest::newRow("numbers instead of texts") << QByteArray("{\"Battery %\":87,\"Block's Time\":5}") << false << "" << false << 0 << 0.0;
        QTest::newRow("empty") << QByteArray() << false << "" << false << 0 << 0.0;
        QTest::newRow("all NUL") << QByteArray(90, '\0') << false << "" << false << 0 << 0.0;
        // Ninety bytes of text without a NUL: read within the ninety, never beyond.
        QTest::newRow("no NUL") << QByteArray(QByteArray("{\"FW Version\":\"") + QByteArray(90, 'v')).left(90)
                                << false << "" << false << 0 << 0.0;
        // 15 + 73 + 2 bytes make exactly ninety with no NUL, and the object still parses.
        QTest::newRow("object filling all ninety") << QByteArray(QByteArray("{\"FW Version\":\"") + QByteArray(73, 'v') + "\"}")
                                                   << true << QString(73, 'v') << false << 0 << 0.0;
    }

    void parse()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, hasFirmware);
        QFETCH(QString, firmware);
        QFETCH(bool, hasBattery);
        QFETCH(int, battery);
        QFETCH(double, time);
        // A buffer of exactly these bytes, so that ASan reports any read past them.
        std::vector<char> exact(bytes.begin(), bytes.end());
        // Rows longer than ninety bytes are cut to ninety, the most Parse is given.
        const int length = qMin(90, int(exact.size()));
        const TarnTrailer trailer = TarnTrailer::Parse(exact.data(), length);
        QCOMPARE(trailer.hasFirmware, hasFirmware);
        QCOMPARE(trailer.firmware, firmware);
        QCOMPARE(trailer.hasBattery, hasBattery);
        QCOMPARE(trailer.batteryPercent, battery);
        QCOMPARE(trailer.blockTime, time);
    }
};

QTEST_GUILESS_MAIN(TestTarnTrailer)
#include "tst_tarntrailer.moc"
