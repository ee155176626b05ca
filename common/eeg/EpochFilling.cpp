/*
 * Cuts stimulus epochs out of the sample stream. FillEpochs first backfills half an epoch from the
 * buffer, ending before each flash, once per epoch. It then appends new rows from the flash on
 * until the epoch holds epochLength rows. Done epochs are sent, then deleted. SampleRowTime reads
 * the time column that the flash comparison uses.
 */
#include "common/eeg/EpochFilling.h"

#include "common/eeg/EegDeviceTypes.h"

#include <cmath>
#include <limits>

int EpochLengthFor(int deviceType)
{
    return deviceType == EegDeviceType::Tarn ? 1000 : 2000;
}

qint64 SampleRowTime(const SampleRow& row)
{
    // Position 9 is the row's time column; values outside qint64 are clamped, and NaN sorts first.
    const double t = row[9];
    if (std::isnan(t) || t <= double(std::numeric_limits<qint64>::min()))
        return std::numeric_limits<qint64>::min();
    if (t >= double(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    return qint64(t);
}

void FillEpochs(QList<StimulusEpoch*>& pending, SampleRowSpan buffer, SampleRowSpan newRows, int epochLength,
                bool emulated, const std::function<void(StimulusEpoch*)>& send)
{
    epochLength = qMax(0, epochLength);

    for (StimulusEpoch* epoch : qAsConst(pending)) {
        if (!epoch)
            continue;

        if (epoch->needsBackfill) {
            epoch->rows.reserve(epochLength);
            // counter ends as one more than the number of newest rows at or after the flash; in
            // emulated mode the newest row already stops it, with counter 1.
            int counter = 1;
            int stop = -1;
            for (int i = buffer.size() - 1; i >= 0; --i) {
                if (emulated || SampleRowTime(buffer.at(i)) < epoch->flashTime) {
                    stop = i;
                    break;
                }
                ++counter;
            }
            // When no buffered row precedes the flash, needsBackfill stays set and the backfill is
            // tried again with the next batch.
            if (stop >= 0) {
                const int half = epochLength / 2;
                const int start = qMax(0, buffer.size() - half - counter);
                // Never past the newest row before the flash: a short buffer must not put
                // rows after the flash into the backfill, where the forward fill adds them too.
                const int end = qMin(start + half, stop);
                for (int i = start; i < end; ++i)
                    epoch->rows.append(buffer.at(i));
                epoch->needsBackfill = 0;
            }
        }

        int first = -1;
        for (int i = 0; i < newRows.size(); ++i) {
            if (emulated || SampleRowTime(newRows.at(i)) >= epoch->flashTime) {
                first = i;
                break;
            }
        }
        if (first >= 0) {
            // wanted is what the epoch still lacks, so rows the backfill took count toward the
            // total.
            const int wanted = qMax(0, epochLength - epoch->rows.size());
            const int end = qMin(newRows.size(), first + wanted);
            for (int i = first; i < end; ++i)
                epoch->rows.append(newRows.at(i));
        }

        if (epoch->rows.size() >= epochLength) {
            if (send)
                send(epoch);
            epoch->done = 1;
        }
    }

    // The loop walks backwards, so removeAt does not shift rows that have not been visited yet.
    for (int i = pending.size() - 1; i >= 0; --i) {
        StimulusEpoch* epoch = pending.at(i);
        if (!epoch || epoch->done) {
            delete epoch;
            pending.removeAt(i);
        }
    }
}
