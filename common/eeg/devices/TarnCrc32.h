#pragma once

#include <QtGlobal>

#include <array>
#include <vector>

// The headset's packet checksum: the 32-bit CRC of its hardware CRC unit, which takes every
// byte as one 32-bit word (polynomial 0x04C11DB7, start 0xFFFFFFFF, no reflection, no final
// XOR). Neither zlib nor Qt computes this variant, hence the table here.
class TarnCrc32
{
public:
    static quint32 Compute(const char* data, qsizetype length);
};

// The CRC of a window of fixed length that moves forward through a stream. A packet start that
// fails its check is followed by the next candidate a few bytes on; their windows overlap
// almost wholly, so the CRC is carried along byte by byte (the leaving byte's share is taken
// out, the entering byte's put in) instead of computed again over the whole length. Owned by
// the reader whose candidates it checks.
class TarnCrc32Window
{
public:
    // The CRC of the `length` bytes at `data`, which lie at `position` in the stream.
    quint32 Compute(qint64 position, const char* data, int length);

private:
    void Start(qint64 position, const char* data, int length);

    qint64 m_Position = -1;
    int m_Length = -1;
    quint32 m_Sum = 0;      // the bytes' share of the register, without the start value's
    quint32 m_StartPart = 0; // the start value's share after `m_Length` bytes
    std::array<quint32, 256> m_Leaving{}; // a byte's share after `m_Length` more bytes
    std::vector<char> m_Window; // the window's bytes, byte p of the stream at p modulo the length
};
