// Records an hour of 54 channels at 1000 Hz as BDF, packed and written ten one-second
// records at a time as the devices do, and prints how much faster than real time that is,
// the time of each batch write on the writing thread (the GUI thread in the programs) and of
// the closing, which waits for the last disk sync. Written flat out, the kernel soon holds the
// writer back for the disk (dirty page throttling), which real time never comes near; so the
// batch writes are first timed at a pace of a batch every 50 ms (200 x real time).

#include "common/eeg/BdfWriter.h"
#include "common/eeg/DataRecordPacker.h"

#include <QCoreApplication>
#include <QThread>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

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

    // The signal itself is made once: computing it is no part of recording.
    std::vector<double> signal(size_t(channels) * rate);
    for (int c = 0; c < channels; ++c)
        for (int s = 0; s < rate; ++s)
            signal[size_t(c) * rate + s] = 50.0 * std::sin(0.01 * s + c) / 0.03125;

    const int batchBytes = recordsPerBatch * channels * rate * DataRecordPacker::BytesPerSample(bdf);
    QByteArray batch(batchBytes, '\0');
    // First the batches at a pace, into a recording of their own, while the disk is not yet
    // busy with the hour written flat out below.
    const int pacedBatches = 200;
    const int paceMs = 50;
    std::vector<double> pacedMs;
    BdfWriter paced;
    if (!paced.Open(dir.filePath(QStringLiteral("paced.bdf")), channels)) {
        std::fprintf(stderr, "cannot open the paced recording\n");
        return 1;
    }
    QElapsedTimer pace;
    pace.start();
    for (int b = 0; b < pacedBatches; ++b) {
        while (pace.elapsed() < qint64(b) * paceMs)
            QThread::msleep(1);
        QElapsedTimer write;
        write.start();
        if (!paced.WriteData(batch.constData(), batch.size(), recordsPerBatch)) {
            std::fprintf(stderr, "paced write failed at batch %d\n", b);
            return 1;
        }
        pacedMs.push_back(write.nsecsElapsed() / 1e6);
    }
    QElapsedTimer pacedClosing;
    pacedClosing.start();
    paced.Close();
    const double pacedCloseMs = pacedClosing.nsecsElapsed() / 1e6;
    std::sort(pacedMs.begin(), pacedMs.end());
    const size_t m = pacedMs.size();

    qint64 longestWriteNs = 0;
    std::vector<double> writesMs;
    qint64 packNs = 0;
    qint64 writeNs = 0;
    QElapsedTimer total;
    total.start();

    for (int first = 0; first < seconds; first += recordsPerBatch) {
        QElapsedTimer pack;
        pack.start();
        char* out = batch.data();
        for (int r = 0; r < recordsPerBatch; ++r) {
            for (int c = 0; c < channels; ++c) {
                const double* values = signal.data() + size_t(c) * rate;
                for (int s = 0; s < rate; ++s) {
                    DataRecordPacker::PutValue(out, values[s] + (first + r) % 7, bdf);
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
        writesMs.push_back(ns / 1e6);
        longestWriteNs = qMax(longestWriteNs, ns);
    }
    QElapsedTimer closing;
    closing.start();
    writer.Close();
    const double closeMs = closing.nsecsElapsed() / 1e6;
    const double elapsed = total.nsecsElapsed() / 1e9;
    std::sort(writesMs.begin(), writesMs.end());
    const size_t n = writesMs.size();


    std::printf("recorded %d s of %d channels at %d Hz (%.1f MB) in %.2f s\n", seconds, channels, rate,
                double(batchBytes) * seconds / recordsPerBatch / 1e6, elapsed);
    std::printf("throughput: %.0f x real time (packing %.2f s, writing %.2f s: writing alone %.0f x real time)\n",
                seconds / elapsed, packNs / 1e9, writeNs / 1e9, seconds / (writeNs / 1e9));
    std::printf("batch write on the writing thread (%zu batches of 10 records): p50 %.3f ms   p99 %.3f ms   max %.3f ms\n",
                n, writesMs[n / 2], writesMs[std::min(n - 1, n * 99 / 100)], longestWriteNs / 1e6);
    std::printf("closing, with the last disk sync waited for: %.2f ms\n", closeMs);
    std::printf("batch write at a batch every %d ms (%zu batches): p50 %.3f ms   p99 %.3f ms   max %.3f ms;"
                " closing %.2f ms\n",
                paceMs, m, pacedMs[m / 2], pacedMs[std::min(m - 1, m * 99 / 100)], pacedMs.back(), pacedCloseMs);
    return 0;
}
