#pragma once

#include "common/eeg/devices/AlertX24Packet.h"

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

// Packs the AlertX24 headset's packets into one-second EDF data records: 24 channels ×10,
// the device timestamp (32 bits in two samples), the system tick (remainder and quotient by
// 2^31-1), three tilts and an empty annotation signal.
class AlertX24Record
{
public:
    static constexpr int PacketsPerRecord = 256;
    static constexpr int Size = 16912;
    static constexpr int DeviceTimestampOffset = 12288;
    static constexpr int SystemTimestampOffset = 13312;
    static constexpr int TiltOffset = 15360;
    static constexpr int AnnotationOffset = 16896;
    // The digital limits of the tilt signals, which hold their values to them.
    static constexpr int TiltMinimum = -360;
    static constexpr int TiltMaximum = 359;

    // `records` records from the first records × 256 packets (which must be there).
    static QByteArray Pack(const QVector<AlertX24Packet>& packets, int records);
    // The device timestamp as written: its integer part less 2^31-1 times its quotient by
    // 2^31-1 (taken in single precision), computed in 64 bits; NaN gives 0 and values beyond
    // the 64-bit range are clamped first, never converted out of range.
    static qint64 DeviceTimestamp(float timestamp);
};
