/*
 * Checks SampleRowMapper, which turns a sample keyed by device channel number into a ten-column
 * SampleRow through a per-type channel map. Columns 0 to 7 are electrodes and read the key at
 * channelMap[table[i]], following the replacement table. Columns 8 and 9 read channelMap[8] and
 * channelMap[9] directly. A missing key, or a position beyond the map, gives 0.
 */
#include "common/eeg/SampleRowMapper.h"

#include <QtTest>

class TestSampleRowMapper : public QObject
{
    Q_OBJECT

private slots:
    void channelMapsOfTheDeviceTypes();
    void electrodesFollowReplacementsStatusAndTimeDoNot();
    void absentKeysAndShortMapsReadZero();
};

namespace {

QMap<int, double> keysTimesTen(int count)
{
    QMap<int, double> sample;
    for (int k = 1; k <= count; ++k)
        sample.insert(k, k * 10.0);
    return sample;
}

} // namespace

void TestSampleRowMapper::channelMapsOfTheDeviceTypes()
{
    QCOMPARE(SampleRowMapper::channelMapFor(2), (QVector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11}));
    QCOMPARE(SampleRowMapper::channelMapFor(3), (QVector<int>{36, 37, 38, 39, 40, 26, 27, 28, 53, 54}));
    QCOMPARE(SampleRowMapper::channelMapFor(4), (QVector<int>{2, 3, 5, 1, 4, 8, 6, 7, 9, 10}));
    // Type 1 has no channel map.
    QVERIFY(SampleRowMapper::channelMapFor(1).isEmpty());
}

void TestSampleRowMapper::electrodesFollowReplacementsStatusAndTimeDoNot()
{
    SampleRowMapper mapper;
    mapper.setChannelMap(SampleRowMapper::channelMapFor(4));
    ElectrodeReplaces::Table table = ElectrodeReplaces::identity();
    table[2] = 5; // O1 fed from the channel of O2
    mapper.setReplaces(table);
    // With table[2] = 5, column 2 reads channelMap[5] = 8, the key holding 80. Columns 8 and 9
    // read keys 9 and 10, giving 90 and 100, untouched by the table.
    const SampleRow row = mapper.map(keysTimesTen(12));
    const SampleRow expected{{20, 30, 80, 10, 40, 80, 60, 70, 90, 100}};
    QCOMPARE(QList<double>(row.begin(), row.end()), QList<double>(expected.begin(), expected.end()));
}

void TestSampleRowMapper::absentKeysAndShortMapsReadZero()
{
    SampleRowMapper mapper;
    mapper.setChannelMap(SampleRowMapper::channelMapFor(3));
    // Only keys 36 and 53, at map positions 0 and 8, are present; every other column reads 0.
    QMap<int, double> sample{{36, 1.5}, {53, 7.0}};
    SampleRow row = mapper.map(sample);
    QCOMPARE(row[0], 1.5);
    QCOMPARE(row[1], 0.0);
    QCOMPARE(row[8], 7.0);
    QCOMPARE(row[9], 0.0);

    // A replacement pointing past a short channel map reads 0 rather than a stray key.
    mapper.setChannelMap({1, 2, 3});
    ElectrodeReplaces::Table table = ElectrodeReplaces::identity();
    table[0] = 6;
    mapper.setReplaces(table);
    // Column 0 points at map position 6, past the three-entry map, and column 3's own position is
    // past it too, so both read 0.
    row = mapper.map(keysTimesTen(12));
    QCOMPARE(row[0], 0.0);
    QCOMPARE(row[1], 20.0);
    QCOMPARE(row[2], 30.0);
    QCOMPARE(row[3], 0.0);
    QCOMPARE(row[9], 0.0);

    // With an empty map every column reads 0.
    mapper.setChannelMap({});
    row = mapper.map(keysTimesTen(12));
    QCOMPARE(row[0], 0.0);
}

QTEST_GUILESS_MAIN(TestSampleRowMapper)
#include "tst_samplerowmapper.moc"
