#pragma once

#include <QByteArray>

// The bytes received from a headset and not yet consumed. Consuming moves a read offset
// instead of shifting the bytes, so skipping a long run of garbage costs linear time; the
// consumed front is dropped only when new bytes are appended. Each streaming device owns one.
class StreamBuffer
{
public:
    void Append(const QByteArray& bytes);
    void Clear();

    const char* Data() const { return m_Bytes.constData() + m_Offset; }
    int Size() const { return m_Bytes.size() - m_Offset; }
    bool IsEmpty() const { return Size() == 0; }
    // Where the first unconsumed byte lies in the whole stream: every byte consumed or cleared
    // so far counts, so a position names one byte for the buffer's life.
    qint64 Position() const { return m_Position; }
    // The unconsumed byte at `index`, which the caller has checked against Size().
    quint8 At(int index) const { return static_cast<quint8>(Data()[index]); }

    // The first `count` unconsumed bytes (fewer when fewer are held).
    QByteArray Front(int count) const;
    void Consume(int count);

    // Drops bytes from the front until the buffer starts with `marker`, but only while more
    // than `keep` bytes are held. Returns the number of bytes dropped.
    int DropBefore(const QByteArray& marker, int keep);

private:
    QByteArray m_Bytes;
    int m_Offset = 0;
    qint64 m_Position = 0;
};
