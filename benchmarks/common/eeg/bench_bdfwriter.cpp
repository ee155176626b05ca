// Records an hour of 54 channels at 1000 Hz as BDF, packed and written ten one-second
// records at a time as the devices do, and prints how much faster than real time that is
// and the longest single batch write.

#include "common/eeg/BdfWriter.h"
#include "common/eeg/DataRecordPacker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    const int channels = 54;
    const int rate = 1000;
    const int seconds = 3600;
    const int recordsPerBatch = 10;
    const auto bdf = DataRecordPacker::Format::Bdf;

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }

    BdfWriter writer;
    if (!writer.Open(dir.filePath(QStringLiteral("bench.bdf")), channels)) {
        std::fprintf(stderr, "cannot open the recording\n");
        return 1;
    }
    for (int c = 0; c < channels; ++c) {
        writer.SetLabel(c, QStringLiteral("EEG %1").arg(c + 1));
        writer.SetPhysicalMinimum(c, QStringLiteral("-262144"));
        writer.SetPhysicalMaximum(c, QStringLiteral("262143"));
        writer.SetDigitalMinimum(c, QStringLiteral("-8388608"));
        writer.SetDigitalMaximum(c, QStringLiteral("8388607"));
        writer.SetSamplesPerRecord(c, QString::number(rate));
    }

    const int batchBytes = recordsPerBatch * channels * rate * DataRecordPacker::BytesPerSample(bdf);
    QByteArray batch(batchBytes, '\0');
    qint64 longestWriteNs = 0;
    qint64 packNs = 0;
    qint64 writeNs = 0;
    QElapsedTimer total;
    total.start();

    for (int first = 0; first < seconds; first += recordsPerBatch) {
        QElapsedTimer pack;
        pack.start();
        char* out = batch.data();
        for (int r = 0; r < recordsPerBatch; ++r) {
            const int second = first + r;
            for (int c = 0; c < channels; ++c) {
                for (int s = 0; s < rate; ++s) {
                    const double value = 50.0 * std::sin(0.01 * (second * rate + s) + c) / 0.03125;
                    DataRecordPacker::PutValue(out, value, bdf);
                    out += 3;
                }
            }
        }
        packNs += pack.nsecsElapsed();

        QElapsedTimer write;
        write.start();
        if (!writer.WriteData(batch.constData(), batch.size(), recordsPerBatch)) {
            std::fprintf(stderr, "write failed at second %d\n", first);
            return 1;
        }
        const qint64 ns = write.nsecsElapsed();
        writeNs += ns;
        longestWriteNs = qMax(longestWriteNs, ns);
    }
    writer.Close();
    const double elapsed = total.nsecsElapsed() / 1e9;

    std::printf("recorded %d s of %d channels at %d Hz (%.1f MB) in %.2f s\n", seconds, channels, rate,
                double(batchBytes) * seconds / recordsPerBatch / 1e6, elapsed);
    std::printf("throughput: %.0f x real time (packing %.2f s, writing %.2f s)\n", seconds / elapsed,
                packNs / 1e9, writeNs / 1e9);
    std::printf("longest batch write (10 records): %.2f ms\n", longestWriteNs / 1e6);
    return 0;
}
