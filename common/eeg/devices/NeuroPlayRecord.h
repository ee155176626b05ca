#pragma once

#include "common/eeg/EdfChannelInfo.h"

#include <QtGlobal>

#include <array>
#include <vector>

class DataRecordWriter;

// One sample of the NeuroPlay headset as it is recorded: channels 1-8, then its time value.
struct NeuroPlayRow
{
    std::array<double, 8> channels{};
    quint64 time = 0;
};

// The BDF recording both NeuroPlay devices share: ten signals (eight electrodes, the time
// value, annotations), 125 rows to a one-second record, written ten seconds at a time.
class NeuroPlayRecord
{
public:
    static constexpr int ChannelCount = 8;
    static constexpr int RowsPerRecord = 125;
    static constexpr int RecordBytes = 27 * RowsPerRecord + 90;
    static constexpr int RecordsPerBatch = 10;

    static const EdfChannelInfo* ChannelsInfo(int* count);

    // Packs the first `records` × 125 rows into whole data records and writes them; false
    // when fewer rows are given or the file took less.
    static bool WriteRecords(DataRecordWriter& writer, const std::vector<NeuroPlayRow>& rows, int records,
                             double scale);

    // Buffers a row; once ten seconds are buffered, writes every whole record of them.
    void Append(const NeuroPlayRow& row, DataRecordWriter& writer, double scale);
    // Writes what is buffered, the last record filled up with zero rows.
    void Flush(DataRecordWriter& writer, double scale);
    void Clear() { m_Rows.clear(); }
    int BufferedRows() const { return int(m_Rows.size()); }

private:
    std::vector<NeuroPlayRow> m_Rows;
};
