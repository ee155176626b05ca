/*
 * Checks one Tarn frame in a fixed order and returns the code of the first check that fails:
 * magic, length field, type, then the CRC-32 over every byte but the last four, then the counter
 * if asked for. CheckFrame runs both halves in turn, computing the CRC itself; a caller may run
 * CheckFields and CheckCrcAndCounter on their own. CodeName turns a result into text for the log.
 */
#include "common/eeg/devices/TarnPacket.h"

#include "common/eeg/devices/TarnCrc32.h"

#include <QtEndian>

int TarnPacket::CheckFrame(const char* data, qsizetype available, int length, int expectedType,
                           bool compareCounter, quint8 prevCounter)
{
    const int code = CheckFields(data, available, length, expectedType);
    if (code != NoError)
        return code;
    return CheckCrcAndCounter(data, length, TarnCrc32::Compute(data, length - 4), compareCounter, prevCounter);
}

int TarnPacket::CheckFields(const char* data, qsizetype available, int length, int expectedType)
{
    if (!StartsWithMagic(data, available))
        return ErrorId;
    // The length must cover the 12 bytes of overhead, stay within the bytes that arrived, fit the
    // 16-bit field at offset 4, and equal that field.
    if (length < Overhead || length > available || length > 0xFFFF
        || qFromLittleEndian<quint16>(data + 4) != length)
        return ErrorLength;
    if (static_cast<quint8>(data[TypeOffset]) != expectedType)
        return ErrorType;
    return NoError;
}

int TarnPacket::CheckCrcAndCounter(const char* data, int length, quint32 crc, bool compareCounter,
                                   quint8 prevCounter)
{
    if (crc != qFromLittleEndian<quint32>(data + length - 4))
        return ErrorCrc32;
    // Both sides are cut to eight bits, so the counter wraps: after 255 the next expected value is
    // 0.
    if (compareCounter && static_cast<quint8>(data[CounterOffset]) != static_cast<quint8>(prevCounter + 1))
        return ErrorCounter;
    return NoError;
}

bool TarnPacket::StartsWithMagic(const char* data, qsizetype available)
{
    return available >= MagicSize && qFromLittleEndian<quint32>(data) == Magic;
}

const char* TarnPacket::CodeName(int code)
{
    switch (code) {
    case NoError:
        return "No error";
    case ErrorId:
        return "Error ID";
    case ErrorLength:
        return "Error Length";
    case ErrorType:
        return "Error Type";
    case ErrorCrc32:
        return "Error CRC32";
    case ErrorCounter:
        return "Error Counter";
    default:
        return "Unknown";
    }
}
