#pragma once

#include <QtGlobal>

// The headset's packet checksum: the 32-bit CRC of its hardware CRC unit, which takes every
// byte as one 32-bit word (polynomial 0x04C11DB7, start 0xFFFFFFFF, no reflection, no final
// XOR). Neither zlib nor Qt computes this variant, hence the table here.
class TarnCrc32
{
public:
    static quint32 Compute(const char* data, qsizetype length);
};
