#pragma once

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

#include <array>

// Frames one HTTP reply of the NeuroPlay service as its bytes arrive: the head up to the blank
// line, then the body of the length its "Content-Length" line announces. Used by
// NeuroPlayDeviceV1 for each request; a new request starts a new frame.
class NeuroPlayReplyReader
{
public:
    enum class Status {
        Incomplete, // more bytes are needed
        Complete,   // Body() holds the whole announced body
        Unframed,   // the head announces no usable length: only the end of the connection ends it
        Rejected    // a negative length, or more than a reply may hold
    };

    // A "/getdata" reply holds the seconds since the last poll, some ten kilobytes a second:
    // a bigger one is no reply of the service, and its samples would only fill the memory.
    static constexpr int MaxReplyBytes = 2 * 1024 * 1024;

    Status Append(const QByteArray& bytes);
    void Reset();
    Status State() const { return m_Status; }
    QByteArray Body() const;

private:
    Status Examine(int searchFrom);

    QByteArray m_Bytes;
    Status m_Status = Status::Incomplete;
    int m_BodyStart = -1;
    qint64 m_BodyLength = -1;
};

// One block of a "/getdata" reply: its time value and its samples of channels 1-8.
struct NeuroPlayBlock
{
    quint64 time = 0;
    QVector<std::array<double, 8>> samples;
};

// Reads the JSON body of a "/getdata" reply into its usable blocks.
class NeuroPlayDataReply
{
public:
    // False when the body is not the expected object or "result" is not true; blocks that
    // are not objects with a numeric "t" and an array "d" are skipped.
    static bool Parse(const QByteArray& body, QVector<NeuroPlayBlock>* blocks);
    // "t" as an unsigned integer, truncated; out of range values end at the nearest limit.
    static quint64 TimeValue(double t);
};
