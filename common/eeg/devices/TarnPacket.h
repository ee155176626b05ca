#pragma once

#include <QtGlobal>

// The frame around every header and data block the Tarn headset sends: magic, length, type,
// counter, payload and CRC-32, and the result codes of checking one.
class TarnPacket
{
public:
    enum Type { HeaderType = 1, DataType = 2 };

    enum Check {
        NoError = 0,
        ErrorId = 1,
        ErrorLength = 2,
        ErrorType = 3,
        ErrorCrc32 = 4,
        ErrorCounter = 5,
    };

    static constexpr quint32 Magic = 0x55AA55AAu;
    static constexpr int MagicSize = 4;
    static constexpr int PayloadOffset = 8;
    // Magic, length, type and counter before the payload, CRC after it.
    static constexpr int Overhead = 12;
    static constexpr int TypeOffset = 6;
    static constexpr int CounterOffset = 7;

    // Checks the first `length` bytes of `data` as one packet of `expectedType`; `available`
    // is how many bytes really arrived, and nothing beyond it is read. The counter is compared
    // with prevCounter + 1 only when compareCounter is set.
    static int CheckFrame(const char* data, qsizetype available, int length, int expectedType,
                          bool compareCounter, quint8 prevCounter);
    // The checks that need no CRC, in the same order: magic, length field, type.
    static int CheckFields(const char* data, qsizetype available, int length, int expectedType);
    // The checks after them, with `crc` the CRC of bytes 0 .. length - 5: the CRC, the counter.
    static int CheckCrcAndCounter(const char* data, int length, quint32 crc, bool compareCounter,
                                  quint8 prevCounter);

    // True when the bytes start with the magic (fewer than four bytes never do).
    static bool StartsWithMagic(const char* data, qsizetype available);

    static const char* CodeName(int code);
};
