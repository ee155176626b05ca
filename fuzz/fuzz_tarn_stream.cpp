// The Tarn headset's TCP stream: what a poll reads goes to TarnDevice::Receive, which appends it
// to the stream buffer and checks and decodes every whole packet (time sync, header, blocks
// with their trailers).
//
// The first byte sets the model, the rate, the mode and the size of the reads. In the raw mode
// the rest is the stream itself, for the framing checks and the resynchronisation. A random
// change almost never keeps a packet's CRC right, so in the framed mode the rest is the time
// sync and the blocks' payloads, framed here as the headset frames them, so that the decoding
// of headers, samples and trailers is reached too. Each read is timed by the bytes before it at
// the headset's pace, so that a run is the same every time and counters meet the time they claim.

#include "fuzz/FuzzSupport.h"

#include "common/eeg/VexoEegDevice.h"
#include "common/eeg/devices/TarnCrc32.h"
#include "common/eeg/devices/TarnDevice.h"
#include "common/eeg/devices/TarnMapDevice.h"
#include "common/eeg/devices/TarnPacket.h"

#include <QtEndian>

#include <algorithm>
#include <memory>

namespace {

// Opens the stream as a connected device would, without a socket.
template<class Device>
class StartedDevice : public Device
{
public:
    using Device::Device;
    void Begin() { this->m_IsStarted = true; }
};

QByteArray Frame(quint8 type, quint8 counter, const QByteArray& payload)
{
    QByteArray packet(TarnPacket::PayloadOffset, '\0');
    qToLittleEndian<quint32>(TarnPacket::Magic, packet.data());
    qToLittleEndian<quint16>(quint16(payload.size() + TarnPacket::Overhead), packet.data() + 4);
    packet[TarnPacket::TypeOffset] = char(type);
    packet[TarnPacket::CounterOffset] = char(counter);
    packet += payload;
    char crc[4];
    qToLittleEndian<quint32>(TarnCrc32::Compute(packet.constData(), packet.size()), crc);
    packet.append(crc, 4);
    return packet;
}

QByteArray Take(const QByteArray& input, int* position, int count)
{
    QByteArray part = input.mid(*position, count);
    *position += part.size();
    part.append(count - part.size(), '\0');
    return part;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Quiet();
    FuzzSupport::EnsureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const quint8 setup = data[0];
    const QByteArray input = FuzzSupport::Bytes(data + 1, size - 1);
    static const int Rates[] = {250, 500, 1000, 333};
    const int rate = Rates[(setup >> 1) & 3];
    const bool mapModel = setup & 1;
    const bool framed = setup & 8;
    static const int ReadSizes[] = {1, 7, 64, 512, 1460, 4096, 65536, 1 << 20};
    const int readSize = ReadSizes[(setup >> 4) & 7];

    VexoEegDevice facade;
    qint64 received = 0;
    std::unique_ptr<TarnDevice> device;
    const TarnVariant variant = mapModel ? TarnVariant::TarnMap() : TarnVariant::Tarn();
    if (mapModel) {
        auto started = std::make_unique<StartedDevice<TarnMapDevice>>(&facade, 1 + ((setup >> 7) & 1));
        started->Begin();
        device = std::move(started);
    } else {
        auto started = std::make_unique<StartedDevice<TarnDevice>>(&facade);
        started->Begin();
        device = std::move(started);
    }
    device->SetSampleRate(rate);
    const qint64 packetLength = variant.BlockSize(device->GetSampleRate()) + TarnPacket::Overhead;
    device->SetClock([&received, packetLength] { return received * TarnDevice::BlockMs / packetLength; });

    QByteArray stream;
    if (!framed) {
        stream = input;
    } else {
        int position = 0;
        // The time sync and the header packet arrive in one read. The header is the same every
        // time, so splitting it again on every run would teach the fuzzer nothing; a header cut
        // at every read size is the raw seeds' part.
        static const QByteArray Headers[] = {
            Frame(TarnPacket::HeaderType, 0, QByteArray(TarnVariant::Tarn().headerSize, '\0')),
            Frame(TarnPacket::HeaderType, 0, QByteArray(TarnVariant::TarnMap().headerSize, '\0'))};
        const QByteArray first = Take(input, &position, 40) + Headers[mapModel ? 1 : 0];
        received += first.size();
        device->Receive(first);
        quint8 counter = 0;
        const int blockSize = variant.BlockSize(device->GetSampleRate());
        while (position < input.size())
            stream += Frame(TarnPacket::DataType, ++counter, Take(input, &position, blockSize));
    }
    // The reads point into the stream: a copy per read would be the harness's cost, not the reader's.
    QByteArray read;
    for (int offset = 0; offset < stream.size(); offset += readSize) {
        read.setRawData(stream.constData() + offset, uint(std::min(readSize, stream.size() - offset)));
        received += read.size();
        device->Receive(read);
    }
    return 0;
}
