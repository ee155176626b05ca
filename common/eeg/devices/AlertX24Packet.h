#pragma once

#include <QVector>
#include <QtGlobal>

#include <array>

// One sample of the AlertX24 headset as its library delivers it: 34 little-endian 32-bit
// floats (136 bytes). Word 1 is the device timestamp, words 7-30 the 24 channels in
// microvolts, words 31-33 the tilts; the other words are carried along.
struct AlertX24Packet
{
    static constexpr int WordCount = 34;
    static constexpr int Size = WordCount * 4;
    static constexpr int ChannelCount = 24;
    static constexpr int TimestampWord = 1;
    static constexpr int FirstChannelWord = 7;
    static constexpr int FirstTiltWord = 31;

    std::array<float, WordCount> words{};

    float Timestamp() const { return words[TimestampWord]; }
    // Channel 0-23.
    float Channel(int channel) const { return words[static_cast<size_t>(FirstChannelWord + channel)]; }
    // Tilt 0-2 (X, Y, Z).
    float Tilt(int axis) const { return words[static_cast<size_t>(FirstTiltWord + axis)]; }

    // Reads `count` packets from the library's bytes (count × 136 of them).
    static QVector<AlertX24Packet> Read(const void* bytes, int count);
    // The packet as the library lays it out.
    void Write(char* out) const;
};

static_assert(sizeof(float) == 4, "the library's words are 32-bit floats");
static_assert(sizeof(AlertX24Packet) == AlertX24Packet::Size, "a packet is 136 bytes");
