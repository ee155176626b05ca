/*
 * Parses replies of the NeuroPlay service in two stages. NeuroPlayReplyReader collects the raw
 * bytes of one HTTP reply until its head and the announced body have arrived. NeuroPlayDataReply
 * then turns that body's JSON into timed blocks of eight-channel samples. The reader keeps its
 * state across Append calls until Reset, and Body gives the body bytes only once the reply is
 * Complete.
 */
#include "common/eeg/devices/NeuroPlayReply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <cmath>
#include <limits>

namespace {

const QByteArray HeadEnd = QByteArrayLiteral("\r\n\r\n");

} // namespace

NeuroPlayReplyReader::Status NeuroPlayReplyReader::Append(const QByteArray& bytes)
{
    // A finished or refused reply ignores further bytes until Reset.
    if (m_Status == Status::Complete || m_Status == Status::Rejected)
        return m_Status;
    // Written as a subtraction so the check cannot overflow int. An oversize reply drops
    // everything it held.
    if (bytes.size() > MaxReplyBytes - m_Bytes.size()) {
        m_Bytes.clear();
        m_Status = Status::Rejected;
        return m_Status;
    }
    // The head's end may straddle two pieces; earlier bytes were searched already.
    const int searchFrom = qMax(0, m_Bytes.size() - (HeadEnd.size() - 1));
    m_Bytes.append(bytes);
    // An unframed reply only gathers bytes, still bounded by MaxReplyBytes.
    if (m_Status == Status::Unframed)
        return m_Status;
    m_Status = Examine(searchFrom);
    return m_Status;
}

void NeuroPlayReplyReader::Reset()
{
    m_Bytes.clear();
    m_Status = Status::Incomplete;
    m_BodyStart = -1;
    m_BodyLength = -1;
}

QByteArray NeuroPlayReplyReader::Body() const
{
    if (m_Status != Status::Complete)
        return QByteArray();
    return m_Bytes.mid(m_BodyStart, int(m_BodyLength));
}

NeuroPlayReplyReader::Status NeuroPlayReplyReader::Examine(int searchFrom)
{
    // The head is parsed once; later calls only check whether the whole body has arrived.
    if (m_BodyStart < 0) {
        const int headEnd = m_Bytes.indexOf(HeadEnd, searchFrom);
        if (headEnd < 0)
            return Status::Incomplete;
        m_BodyStart = headEnd + HeadEnd.size();
        // The first "Content-Length:" line (any case) with a value after a blank names the length.
        const QList<QByteArray> lines = m_Bytes.left(headEnd).split('\n');
        bool found = false;
        for (QByteArray line : lines) {
            if (line.endsWith('\r'))
                line.chop(1);
            if (!line.toLower().startsWith("content-length:"))
                continue;
            // "Content-Length:  42" simplifies to two parts and gives 42. "Content-Length:42"
            // gives one part and is passed over in favour of a later line.
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() < 2)
                continue;
            bool ok = false;
            const qint64 length = parts.at(1).toLongLong(&ok);
            // A value that is not a number makes the reply unframed, not rejected.
            if (!ok)
                return Status::Unframed;
            if (length < 0 || length > MaxReplyBytes)
                return Status::Rejected;
            m_BodyLength = length;
            found = true;
            break;
        }
        // A length of 0 is handled like no length at all, so such a reply can only be Unframed.
        if (!found || m_BodyLength == 0)
            return Status::Unframed;
    }
    // Example: with the body starting at 120 and a length of 50, the reply is complete once 170
    // bytes are held. Extra bytes after the body are kept, but Body returns only the 50.
    if (m_Bytes.size() - m_BodyStart < m_BodyLength)
        return Status::Incomplete;
    return Status::Complete;
}

quint64 NeuroPlayDataReply::TimeValue(double t)
{
    // The negated test also sends NaN to 0, along with zero and negative values.
    if (!(t > 0))
        return 0;
    // 2^64 as a double: every double below it converts exactly after truncation.
    constexpr double Limit = 18446744073709551616.0;
    if (t >= Limit)
        return std::numeric_limits<quint64>::max();
    // Truncates toward zero: 1234.9 gives 1234.
    return quint64(t);
}

bool NeuroPlayDataReply::Parse(const QByteArray& body, QVector<NeuroPlayBlock>* blocks)
{
    blocks->clear();
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonObject root = document.object();
    // fromJson on invalid text yields a null document whose object() is empty, so both tests are
    // needed. An empty object fails too.
    if (!document.isObject() || root.isEmpty())
        return false;
    const QJsonValue data = root.value(QLatin1String("data"));
    const QJsonValue result = root.value(QLatin1String("result"));
    const QJsonValue samples = root.value(QLatin1String("samples"));
    // "samples" must be a number, though its value is not used.
    if (!data.isArray() || !result.isBool() || !samples.isDouble() || !result.toBool())
        return false;

    for (const QJsonValue& element : data.toArray()) {
        const QJsonObject block = element.toObject();
        const QJsonValue d = block.value(QLatin1String("d"));
        const QJsonValue t = block.value(QLatin1String("t"));
        // toObject() of a non-object is empty, so this check still skips the element.
        if (!element.isObject() || !d.isArray() || !t.isDouble())
            continue;
        std::array<QVector<double>, 8> channels;
        const QJsonArray lists = d.toArray();
        // Lists past the eighth are ignored, and a list that is not an array leaves its channel
        // empty. Values that are not numbers are dropped, which moves the later values of that
        // channel forward.
        for (int c = 0; c < 8 && c < lists.size(); ++c) {
            if (!lists.at(c).isArray())
                continue;
            for (const QJsonValue& value : lists.at(c).toArray()) {
                if (value.isDouble())
                    channels[size_t(c)].append(value.toDouble());
            }
        }
        NeuroPlayBlock parsed;
        parsed.time = TimeValue(t.toDouble());
        // Channel 1 sets the sample count. With 5 values there and 7 in channel 2, the last two of
        // channel 2 are dropped. An empty channel 1 gives a block with no samples, which is still
        // appended.
        const int count = channels[0].size();
        parsed.samples.resize(count);
        for (int i = 0; i < count; ++i) {
            // A channel shorter than channel 1 gives 0 for the samples it lacks.
            for (size_t c = 0; c < 8; ++c)
                parsed.samples[i][c] = channels[c].value(i, 0.0);
        }
        blocks->append(parsed);
    }
    return true;
}
