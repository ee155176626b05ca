#pragma once

#include <QByteArray>

// The bytes received from the headset and not yet consumed. Consuming moves a read offset
// instead of shifting the bytes, so skipping a long run of garbage costs linear time; the
// consumed front is dropped only when new bytes are appended. Owned by TarnDevice.
class TarnStreamBuffer
{
public:
    void Append(const QByteArray& bytes);
    void Clear();

    const char* Data() const { return m_Bytes.constData() + m_Offset; }
    int Size() const { return m_Bytes.size() - m_Offset; }
    bool IsEmpty() const { return Size() == 0; }
    bool StartsWithMagic() const;

    // The first `count` unconsumed bytes (fewer when fewer are held).
    QByteArray Front(int count) const;
    void Consume(int count);

    // Drops the first byte, then bytes up to the next magic, as long as at least
    // `packetLength` bytes stay buffered. Returns the number of bytes dropped.
    int Resynchronise(int packetLength);

private:
    QByteArray m_Bytes;
    int m_Offset = 0;
};
