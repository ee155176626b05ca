/*
 * Checks TarnBlockDecoder against blocks that TarnHeadsetPeer builds for the Tarn and TarnMap
 * variants. The tests cover block sizes per sample rate, the signed 24-bit reader, and the keys
 * and scaling of every decoded sample. They also cover truncation of resistances and the refusal
 * of input of the wrong length. Expected values are recomputed from the peer's raw inputs with the
 * factors written out here.
 */
#include "common/eeg/devices/TarnBlockDecoder.h"
#include "support/TarnHeadsetPeer.h"

#include <QtTest>

#include <cmath>
#include <vector>

namespace {

// Pairs the decoder's variant with the peer model that builds blocks for it, so each test decodes
// with the layout it encoded.
struct Model
{
    TarnVariant variant;
    TarnHeadsetPeer::Model peer;
};

Model model(bool map)
{
    return map ? Model{TarnVariant::TarnMap(), TarnHeadsetPeer::TarnMap()}
               : Model{TarnVariant::Tarn(), TarnHeadsetPeer::Tarn()};
}

// Mirrors the decoder's resistance conversion: truncation toward zero, then division by 10, so raw
// 7000 at 0.0677 gives 473.9, then 473, then 47.3 kOhm.
double kOhm(qint32 raw, double factor)
{
    return std::trunc(raw * factor) / 10;
}

} // namespace

class TestTarnBlockDecoder : public QObject
{
    Q_OBJECT

private slots:
    void sizes_data()
    {
        QTest::addColumn<bool>("map");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("size");
        // Each extra 250 Hz adds 600 bytes to a Tarn block, 24 per sample at rate/10 samples a
        // block; TarnMap blocks are 150 bytes longer at the rates both take.
        QTest::newRow("Tarn 250") << false << 250 << 765;
        QTest::newRow("Tarn 500") << false << 500 << 1365;
        QTest::newRow("Tarn 1000") << false << 1000 << 2565;
        QTest::newRow("Tarn 300") << false << 300 << 0;
        QTest::newRow("TarnMap 250") << true << 250 << 915;
        QTest::newRow("TarnMap 500") << true << 500 << 1515;
        QTest::newRow("TarnMap 1000") << true << 1000 << 0;
    }

    void sizes()
    {
        QFETCH(bool, map);
        QFETCH(int, rate);
        QFETCH(int, size);
        QCOMPARE(model(map).variant.BlockSize(rate), size);
        // BlockSize gives 0 for a rate the variant does not take, and the peer builds no block
        // then, so only positive sizes are checked against it.
        if (size > 0)
            QCOMPARE(TarnHeadsetPeer::MakeBlock(model(map).peer, rate, 0).size(), size);
    }

    void value24_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("value");
        QTest::newRow("zero") << QByteArray("\x00\x00\x00", 3) << 0;
        QTest::newRow("one") << QByteArray("\x01\x00\x00", 3) << 1;
        // Value24 reads three bytes little-endian and sign-extends from the top bit of the third,
        // so 0x7fffff is the largest value and 0x800000 gives -8388608.
        QTest::newRow("max") << QByteArray("\xff\xff\x7f", 3) << 8388607;
        QTest::newRow("min") << QByteArray("\x00\x00\x80", 3) << -8388608;
        QTest::newRow("minus one") << QByteArray("\xff\xff\xff", 3) << -1;
        QTest::newRow("little-endian") << QByteArray("\x03\x02\x01", 3) << 0x010203;
    }

    void value24()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, value);
        QCOMPARE(TarnBlockDecoder::Value24(bytes.constData()), value);
    }

    void decodesEveryKey_data()
    {
        QTest::addColumn<bool>("map");
        QTest::addColumn<int>("rate");
        QTest::newRow("Tarn 250") << false << 250;
        QTest::newRow("Tarn 500") << false << 500;
        QTest::newRow("Tarn 1000") << false << 1000;
        QTest::newRow("TarnMap 250") << true << 250;
        QTest::newRow("TarnMap 500") << true << 500;
    }

    void decodesEveryKey()
    {
        QFETCH(bool, map);
        QFETCH(int, rate);
        const Model m = model(map);
        const int index = 3;
        const QByteArray bytes = TarnHeadsetPeer::MakeBlock(m.peer, rate, index);
        const TarnBlock block = TarnBlockDecoder::Decode(bytes.constData(), bytes.size(), rate, m.variant);
        QVERIFY(block.valid);
        const int n = rate / 10;
        QCOMPARE(block.maps.size(), n);

        const auto raw = TarnHeadsetPeer::DefaultResistances();
        const double factor = map ? 0.0898 : 0.0677;
        int mask = 0;
        // Resistance j sets bit bits[j] of the mask when it is at most 50 kOhm. Only the first
        // eight of the ten resistances take part.
        const int bits[8] = {2, 3, 5, 1, 4, 8, 6, 7};
        for (int j = 0; j < 8; ++j) {
            if (kOhm(raw[j], factor) <= 50)
                mask |= 1 << bits[j];
        }
        QCOMPARE(block.electrodeMask, mask);

        for (int i = 0; i < n; ++i) {
            const QMap<int, double>& sample = block.maps.at(i);
            for (int ch = 0; ch < 8; ++ch) {
                const double value = TarnHeadsetPeer::ChannelValue(index, ch, i);
                // TarnMap channels are scaled by 0.000447/1000, Tarn channels by a further tenth.
                const double expected = map ? value * 0.000447 / 1000 : value * 0.000447 / 10 / 1000;
                QCOMPARE(sample.value(ch + 1), expected);
            }
            QCOMPARE(sample.value(9), double(mask));
            // Key 10 steps by 2 per sample at every rate, key 11 is never set, and keys 12 to 21
            // carry the ten resistances on the first sample only.
            QCOMPARE(sample.value(10), TarnHeadsetPeer::BlockTime(index) + 2 * i);
            QVERIFY(!sample.contains(11));
            for (int j = 0; j < 10; ++j)
                QCOMPARE(sample.contains(12 + j), i == 0);
            // Keys 22 and 23 appear only for TarnMap and only in its first 25 samples, whatever
            // the rate.
            const bool cardio = map && i < 25;
            QCOMPARE(sample.contains(22), cardio);
            QCOMPARE(sample.contains(23), cardio);
            if (cardio) {
                QCOMPARE(sample.value(22), std::trunc(TarnHeadsetPeer::CardiogramValue(index, i) * 0.3814704541596492) / 1000);
                QCOMPARE(sample.value(23), std::trunc(TarnHeadsetPeer::PhotoplethysmogramValue(index, i) * 0.447) / 10);
            }
        }
        for (int j = 0; j < 10; ++j)
            QCOMPARE(block.maps.first().value(12 + j), kOhm(raw[j], factor));
        QCOMPARE(block.trailer.firmware, QString("1.4.2"));
        QCOMPARE(block.trailer.batteryPercent, 87);
    }

    // The resistance is truncated toward zero before the division, also below zero.
    void resistanceTruncatesTowardZero()
    {
        const std::array<qint32, 10> raw{-100, 149, 0, 0, 0, 0, 0, 0, 0, 0};
        const QByteArray bytes = TarnHeadsetPeer::MakeBlock(TarnHeadsetPeer::Tarn(), 500, 0, raw);
        const TarnBlock block = TarnBlockDecoder::Decode(bytes.constData(), bytes.size(), 500, TarnVariant::Tarn());
        QCOMPARE(block.resistances[0], -0.6); // -6.77 -> -6
        QCOMPARE(block.resistances[1], 1.0);  // 10.0873 -> 10
    }

    void refusesWrongLength_data()
    {
        QTest::addColumn<int>("cut");
        QTest::newRow("one short") << -1;
        QTest::newRow("one long") << 1;
        // Cutting 1365 bytes from the 500 Hz Tarn block leaves an empty input.
        QTest::newRow("nothing") << -1365;
    }

    void refusesWrongLength()
    {
        QFETCH(int, cut);
        QByteArray bytes = TarnHeadsetPeer::MakeBlock(TarnHeadsetPeer::Tarn(), 500, 0);
        bytes.resize(bytes.size() + cut);
        // The copy holds exactly the given bytes, without the terminating zero that QByteArray
        // keeps after its data.
        std::vector<char> exact(bytes.begin(), bytes.end());
        const TarnBlock block = TarnBlockDecoder::Decode(exact.data(), int(exact.size()), 500, TarnVariant::Tarn());
        QVERIFY(!block.valid);
        QVERIFY(block.maps.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTarnBlockDecoder)
#include "tst_tarnblockdecoder.moc"
