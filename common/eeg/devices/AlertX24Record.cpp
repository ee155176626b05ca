#include "common/eeg/devices/AlertX24Record.h"

#include "common/eeg/DataRecordPacker.h"
#include "common/platform/MonotonicTick.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr quint32 Modulus = 2147483647u;
constexpr DataRecordPacker::Format Edf = DataRecordPacker::Format::Edf;

// Integer part of a float as a 64-bit value, clamped to what 64 bits hold.
qint64 Truncate(float value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 as a float; anything at or beyond it does not fit.
    constexpr float Limit = 9223372036854775808.0f;
    if (value >= Limit)
        return std::numeric_limits<qint64>::max();
    if (value <= -Limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

} // namespace

qint64 AlertX24Record::DeviceTimestamp(float timestamp)
{
    const qint64 whole = Truncate(timestamp);
    const qint64 quotient = Truncate(timestamp / 2147483647.0f);
    // Unsigned, so that the clamped extremes wrap instead of overflowing; only the low 32
    // bits are written.
    return static_cast<qint64>(static_cast<quint64>(whole) - static_cast<quint64>(quotient) * Modulus);
}

QByteArray AlertX24Record::Pack(const QVector<AlertX24Packet>& packets, int records)
{
    if (records < 1 || packets.size() / PacketsPerRecord < records)
        return QByteArray();
    QByteArray bytes(records * Size, '\0');
    for (int d = 0; d < records; ++d) {
        char* record = bytes.data() + d * Size;
        for (int e = 0; e < PacketsPerRecord; ++e) {
            const AlertX24Packet& packet = packets.at(d * PacketsPerRecord + e);
            for (int c = 0; c < AlertX24Packet::ChannelCount; ++c)
                DataRecordPacker::PutValue(record + c * 2 * PacketsPerRecord + 2 * e,
                                           double(packet.Channel(c)) * 10.0, Edf);
            qToLittleEndian<quint32>(quint32(quint64(DeviceTimestamp(packet.Timestamp()))),
                                     record + DeviceTimestampOffset + 4 * e);
            const quint32 tick = MonotonicTick::Milliseconds() + 100u * quint32(d);
            qToLittleEndian<quint32>(tick % Modulus, record + SystemTimestampOffset + 8 * e);
            qToLittleEndian<quint32>(tick / Modulus, record + SystemTimestampOffset + 8 * e + 4);
            // A tilt beyond its signal's limits is held to them, as a reader would hold it.
            for (int axis = 0; axis < 3; ++axis) {
                const qint32 tilt = std::clamp(DataRecordPacker::ToDigital(double(packet.Tilt(axis)), Edf),
                                               qint32(TiltMinimum), qint32(TiltMaximum));
                DataRecordPacker::PutWord(record + TiltOffset + axis * 2 * PacketsPerRecord + 2 * e, quint32(tilt),
                                          Edf);
            }
        }
    }
    return bytes;
}
