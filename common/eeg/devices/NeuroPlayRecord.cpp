/*
 * Builds the NeuroPlay BDF data records. A fixed ten-signal header table describes them, a packer
 * lays rows out signal by signal as 3-byte values, and a row buffer writes whole one-second
 * records ten seconds at a time. Flush pads the last record and writes what is left. Append and
 * Flush share m_Rows, so rows leave the buffer only as whole records.
 */
#include "common/eeg/devices/NeuroPlayRecord.h"

#include "common/eeg/DataRecordPacker.h"
#include "common/eeg/DataRecordWriter.h"

#include <QByteArray>

namespace {

// The service gives microvolts as decimal numbers; a step of 0.1 uV over +-839 mV keeps the
// fractions of a microvolt that whole-microvolt steps would drop.
EdfChannelInfo electrode(const char* label)
{
    return {QStringLiteral("125"), QStringLiteral("EEG electrode"), QString::fromLatin1(label),
            QStringLiteral("-838861"), QStringLiteral("838861"), QStringLiteral("-8388608"),
            QStringLiteral("8388607"), QStringLiteral("uV"), QStringLiteral("No filtering")};
}

} // namespace

const EdfChannelInfo* NeuroPlayRecord::ChannelsInfo(int* count)
{
    // Built once on first call and kept for the process. Its ten rows match RecordBytes: nine
    // signals of 125 three-byte values plus 30 for annotations, 27 × 125 + 90 bytes.
    static const EdfChannelInfo table[] = {
        electrode("O1"), electrode("P3"), electrode("C3"), electrode("F3"),
        electrode("F4"), electrode("C4"), electrode("P4"), electrode("O2"),
        {QStringLiteral("125"), QStringLiteral("Timestamp"), QStringLiteral("Timestamp"), QStringLiteral("-8388608"),
         QStringLiteral("8388607"), QStringLiteral("-8388608"), QStringLiteral("8388607"), QString(), QString()},
        {QStringLiteral("30"), QStringLiteral("EDF Annotations"), QStringLiteral("EDF Annotations"), QStringLiteral("-2"),
         QStringLiteral("1"), QStringLiteral("-32768"), QStringLiteral("32767"), QString(), QString()},
    };
    if (count)
        *count = int(sizeof table / sizeof table[0]);
    return table;
}

bool NeuroPlayRecord::WriteRecords(DataRecordWriter& writer, const std::vector<NeuroPlayRow>& rows, int records,
                                   double scale)
{
    constexpr int n = RowsPerRecord;
    constexpr auto format = DataRecordPacker::Format::Bdf;
    if (records <= 0 || rows.size() < size_t(records) * n)
        return false;
    // Zero-filled, so the 90 annotation bytes at the end of each record stay zero.
    QByteArray bytes(records * RecordBytes, '\0');
    for (int r = 0; r < records; ++r) {
        char* record = bytes.data() + r * RecordBytes;
        for (int j = 0; j < n; ++j) {
            const NeuroPlayRow& row = rows[size_t(r) * n + size_t(j)];
            for (int c = 0; c < ChannelCount; ++c)
                DataRecordPacker::PutPhysical(record + 3 * (c * n + j), row.channels[size_t(c)], scale, format);
            // Only the low 24 bits of the time value fit a 3-byte word, so it wraps every
            // 16,777,216 units.
            DataRecordPacker::PutWord(record + 3 * (ChannelCount * n + j), quint32(row.time & 0xFFFFFFu), format);
        }
    }
    return writer.WriteData(bytes.constData(), bytes.size(), records);
}

void NeuroPlayRecord::Append(const NeuroPlayRow& row, DataRecordWriter& writer, double scale)
{
    m_Rows.push_back(row);
    // Rows arrive one at a time, so this passes at exactly 1,250 rows, which is ten records.
    if (m_Rows.size() < size_t(RecordsPerBatch) * RowsPerRecord)
        return;
    const int records = int(m_Rows.size() / RowsPerRecord);
    WriteRecords(writer, m_Rows, records, scale);
    m_Rows.erase(m_Rows.begin(), m_Rows.begin() + records * RowsPerRecord);
}

void NeuroPlayRecord::Flush(DataRecordWriter& writer, double scale)
{
    if (m_Rows.empty())
        return;
    // Padding rows are all zero, time included: 130 buffered rows become 250, two records.
    while (m_Rows.size() % RowsPerRecord != 0)
        m_Rows.push_back(NeuroPlayRow());
    WriteRecords(writer, m_Rows, int(m_Rows.size() / RowsPerRecord), scale);
    m_Rows.clear();
}
