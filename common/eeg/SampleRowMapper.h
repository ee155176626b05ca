#pragma once

#include "common/eeg/ElectrodeReplaces.h"
#include "common/services/StimulusEpoch.h"

#include <QMap>
#include <QVector>

// Turns the device's sample maps into the rows the epochs are cut from: each of the ten row
// positions is fed by a key of the map through the device type's channel map, the eight
// electrode positions after the operator's replacements. A member of the chat client's main window.
class SampleRowMapper
{
public:
    static constexpr int StatusIndex = 8;
    static constexpr int TimeIndex = 9;

    // The map keys of the row positions for a device type; empty for a type without one.
    static QVector<int> channelMapFor(int deviceType);

    void setChannelMap(const QVector<int>& map) { m_ChannelMap = map; }
    const QVector<int>& channelMap() const { return m_ChannelMap; }
    void setReplaces(const ElectrodeReplaces::Table& table) { m_Replaces = table; }

    // The map key feeding a row position, or -1 when the channel map has none for it.
    int keyFor(int position) const;
    // Positions without a key, and keys absent from the sample, read 0.
    SampleRow map(const QMap<int, double>& sample) const;

private:
    QVector<int> m_ChannelMap;
    ElectrodeReplaces::Table m_Replaces = ElectrodeReplaces::identity();
};
