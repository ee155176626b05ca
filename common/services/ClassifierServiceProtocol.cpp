/*
 * Reads and writes the classifier datagrams in little-endian order: a 46-byte header (packet
 * number, 20 id slots, type word) followed by rows of eight 32-bit samples, and a 46-byte reply of
 * the same header shape.
 */
#include "common/services/ClassifierServiceProtocol.h"

#include <QtEndian>

QList<int> ClassifierRequest::stimulusIds() const
{
    QList<int> ids;
    // Slots are read in order, so ids after the first 0xFFFF are never returned even if they are
    // set.
    for (quint16 slot : idSlots) {
        if (slot == 0xFFFF)
            break;
        ids << slot;
    }
    return ids;
}

ClassifierRequest ClassifierServiceProtocol::parse(const QByteArray& bytes)
{
    ClassifierRequest request;
    request.bytes = bytes;
    // A datagram shorter than the header yields a request with only its bytes set and wellFormed
    // false.
    if (bytes.size() < HeaderSize)
        return request;
    const uchar* in = reinterpret_cast<const uchar*>(bytes.constData());
    request.packetNumber = qFromLittleEndian<quint32>(in);
    for (int i = 0; i < IdSlots; ++i)
        request.idSlots[size_t(i)] = qFromLittleEndian<quint16>(in + 4 + 2 * i);
    request.typeWord = qFromLittleEndian<quint16>(in + 44);
    request.wellFormed = (bytes.size() - HeaderSize) % RowSize == 0;
    // Whole rows only: 46 + 2*32 + 5 = 115 bytes gives two rows and wellFormed false, and the five
    // trailing bytes are ignored.
    const int rowCount = (bytes.size() - HeaderSize) / RowSize;
    request.rows.reserve(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        std::array<qint32, 8> row{};
        for (int i = 0; i < 8; ++i)
            row[size_t(i)] = qFromLittleEndian<qint32>(in + HeaderSize + RowSize * r + 4 * i);
        request.rows << row;
    }
    return request;
}

QByteArray ClassifierServiceProtocol::reply(quint32 packetNumber, const QList<int>& ids, qint16 value)
{
    QByteArray bytes(ReplySize, '\0');
    uchar* out = reinterpret_cast<uchar*>(bytes.data());
    qToLittleEndian<quint32>(packetNumber, out);
    for (int i = 0; i < IdSlots; ++i)
        qToLittleEndian<qint16>(i < ids.size() ? qint16(ids.at(i)) : qint16(-1), out + 4 + 2 * i);
    qToLittleEndian<qint16>(value, out + 44);
    return bytes;
}
