/*
 * Maps each row position to a sample-map key. The replacement table decides which position's
 * channel feeds an electrode, and the channel map gives that channel's key.
 */
#include "common/eeg/SampleRowMapper.h"

QVector<int> SampleRowMapper::channelMapFor(int deviceType)
{
    switch (deviceType) {
    // Codes 2, 3 and 4 are Kovrelina, QZD52 and Tarn in EegDeviceType.
    case 2:
        return {1, 2, 3, 4, 5, 6, 7, 8, 9, 11};
    case 3:
        return {36, 37, 38, 39, 40, 26, 27, 28, 53, 54};
    case 4:
        return {2, 3, 5, 1, 4, 8, 6, 7, 9, 10};
    default:
        return {};
    }
}

int SampleRowMapper::keyFor(int position) const
{
    if (position < 0 || position >= int(SampleRow().size()))
        return -1;
    // Only the eight electrode positions are replaced. For example, with replaces[0] = 3 on Tarn,
    // position 0 reads key map[3] = 4.
    const int source = position < 8 ? m_Replaces[size_t(position)] : position;
    if (source < 0 || source >= m_ChannelMap.size())
        return -1;
    return m_ChannelMap.at(source);
}

SampleRow SampleRowMapper::map(const QMap<int, double>& sample) const
{
    SampleRow row{};
    const int count = qMin(m_ChannelMap.size(), int(row.size()));
    for (int i = 0; i < count; ++i) {
        const int key = keyFor(i);
        if (key >= 0)
            row[size_t(i)] = sample.value(key, 0.0);
    }
    return row;
}
