// The headsets' stream readers against what a broken headset or a wrong device may send: 1 MB of
// fake packet starts (the right marker, type and length, but nothing valid behind them) and
// 1 MB of random bytes, each handed over in 4 KiB reads as a poll would, once all at once as a
// stalled poll would. Prints the time of each, median of five runs. Build it in a Release folder
// for figures that mean something.

#include "common/eeg/VexoEegDevice.h"
#include "common/eeg/devices/CognionicsDevice.h"
#include "common/eeg/devices/KovrelinaDevice.h"
#include "common/eeg/devices/NeuroPlayReply.h"
#include "common/eeg/devices/TarnCrc32.h"
#include "common/eeg/devices/TarnDevice.h"
#include "common/eeg/devices/TarnMapDevice.h"
#include "common/eeg/devices/TarnPacket.h"
#include "common/eeg/devices/TarnVariant.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const int Megabyte = 1 << 20;

class StartedTarn : public TarnDevice
{
public:
    using TarnDevice::TarnDevice;
    void Begin() { m_IsStarted = true; }
};

class StartedTarnMap : public TarnMapDevice
{
public:
    using TarnMapDevice::TarnMapDevice;
    void Begin() { m_IsStarted = true; }
};

class StartedKovrelina : public KovrelinaDevice
{
public:
    using KovrelinaDevice::KovrelinaDevice;
    void Begin()
    {
        m_IsConnected = true;
        m_IsStarted = true;
        SetSampleRate(1000);
    }
};

class NoPorts : public SerialPortCatalogue
{
public:
    QList<SerialPortEntry> AvailablePorts() const override { return {}; }
};

class StartedCognionics : public CognionicsDevice
{
public:
    using CognionicsDevice::CognionicsDevice;
    void Begin()
    {
        m_IsConnected = true;
        m_IsStarted = true;
    }
};

QByteArray repeated(const QByteArray& unit)
{
    QByteArray out;
    out.reserve(Megabyte + unit.size());
    while (out.size() < Megabyte)
        out += unit;
    out.truncate(Megabyte);
    return out;
}

QByteArray randomBytes()
{
    QRandomGenerator generator(55);
    QByteArray out(Megabyte, '\0');
    for (char& c : out)
        c = char(generator.bounded(256));
    return out;
}

QByteArray tarnStart(int type, int length)
{
    QByteArray start(TarnPacket::PayloadOffset, '\0');
    qToLittleEndian<quint32>(TarnPacket::Magic, start.data());
    qToLittleEndian<quint16>(quint16(length), start.data() + 4);
    start[TarnPacket::TypeOffset] = char(type);
    start[TarnPacket::CounterOffset] = char(7);
    return start;
}

// A whole packet with a zero payload and its right CRC.
QByteArray tarnPacket(int type, int counter, int payloadSize)
{
    QByteArray packet = tarnStart(type, payloadSize + TarnPacket::Overhead);
    packet[TarnPacket::CounterOffset] = char(counter);
    packet += QByteArray(payloadSize, '\0');
    char crc[4];
    qToLittleEndian<quint32>(TarnCrc32::Compute(packet.constData(), packet.size()), crc);
    packet.append(crc, 4);
    return packet;
}

using Feed = std::function<void(const QByteArray&)>;

// Makes Tarn readers that have taken `before` in at `rate` Hz.
std::function<Feed()> tarnReader(VexoEegDevice* facade, int rate, const QByteArray& before)
{
    return [=] {
        auto device = std::make_shared<StartedTarn>(facade);
        device->Begin();
        device->SetSampleRate(rate);
        device->Receive(before);
        return Feed([device](const QByteArray& bytes) { device->Receive(bytes); });
    };
}

// Median of five runs of `feed` on a fresh reader each, in milliseconds.
double timed(const std::function<std::function<void(const QByteArray&)>()>& makeReader, const QByteArray& bytes,
             int readSize)
{
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        const std::function<void(const QByteArray&)> feed = makeReader();
        QElapsedTimer timer;
        timer.start();
        for (int offset = 0; offset < bytes.size(); offset += readSize)
            feed(bytes.mid(offset, readSize));
        runs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(runs.begin(), runs.end());
    return runs[2];
}

void report(const char* reader, const std::function<std::function<void(const QByteArray&)>()>& makeReader,
            const QByteArray& fakes)
{
    static const QByteArray noise = randomBytes();
    std::printf("%-34s fake starts %8.2f ms (one read %8.2f ms), random %8.2f ms (one read %8.2f ms)\n", reader,
                timed(makeReader, fakes, 4096), timed(makeReader, fakes, Megabyte), timed(makeReader, noise, 4096),
                timed(makeReader, noise, Megabyte));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    VexoEegDevice facade;
    std::printf("1 MB per stream, 4 KiB reads (and the whole MB in one read), median of 5 runs\n");

    const int headerLength = TarnVariant::Tarn().headerSize + TarnPacket::Overhead;
    report("Tarn, awaiting its header", tarnReader(&facade, 500, QByteArray()),
           repeated(tarnStart(TarnPacket::HeaderType, headerLength)));

    const int blockLength = TarnVariant::Tarn().BlockSize(1000) + TarnPacket::Overhead;
    const QByteArray headerStart = QByteArray(40, ' ') + tarnPacket(TarnPacket::HeaderType, 0, TarnVariant::Tarn().headerSize);
    report("Tarn, streaming at 1000 Hz", tarnReader(&facade, 1000, headerStart),
           repeated(tarnStart(TarnPacket::DataType, blockLength)));

    // Each start bears a new counter, so that each stands for a lost block.
    QByteArray countedStarts = repeated(tarnStart(TarnPacket::DataType, blockLength));
    for (int at = TarnPacket::CounterOffset; at < countedStarts.size(); at += TarnPacket::PayloadOffset)
        countedStarts[at] = char(at / TarnPacket::PayloadOffset);
    report("Tarn, 1000 Hz, counters changing",
           tarnReader(&facade, 1000,
                      headerStart + tarnPacket(TarnPacket::DataType, 1, TarnVariant::Tarn().BlockSize(1000))),
           countedStarts);

    const int mapHeaderLength = TarnVariant::TarnMap().headerSize + TarnPacket::Overhead;
    report("TarnMap, awaiting its header",
           [&] {
               auto device = std::make_shared<StartedTarnMap>(&facade, 1);
               device->Begin();
               return [device](const QByteArray& bytes) { device->Receive(bytes); };
           },
           repeated(tarnStart(TarnPacket::HeaderType, mapHeaderLength)));

    // The sync byte, the zero and the type of the longest packet, over and over.
    report("Kovrelina",
           [&] {
               auto device = std::make_shared<StartedKovrelina>(&facade);
               device->Begin();
               return [device](const QByteArray& bytes) { device->Receive(bytes); };
           },
           repeated(QByteArray::fromHex("aa00a3")));

    // A packet's sync byte, then never another.
    report("Cognionics",
           [&] {
               auto device = std::make_shared<StartedCognionics>(&facade, std::make_shared<NoPorts>());
               device->Begin();
               return [device](const QByteArray& bytes) { device->Receive(bytes); };
           },
           QByteArray(1, char(CognionicsDevice::Sync)) + repeated(QByteArray(1, 0x11)).left(Megabyte - 1));

    // A reply head that never ends.
    report("NeuroPlay reply",
           [] {
               auto reader = std::make_shared<NeuroPlayReplyReader>();
               return [reader](const QByteArray& bytes) { reader->Append(bytes); };
           },
           repeated("Content-Length: 20\r\n\r"));
    return 0;
}
