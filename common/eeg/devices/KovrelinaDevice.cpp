/*
 * Drives an eight-channel EEG headset over a serial port. Commands go out as 8-byte checksummed
 * frames. Each poll's bytes are appended to a stream buffer, which Receive cuts into packets using
 * the sync byte, a length taken from the packet type, and the checksum. EEG packets become samples
 * that go three ways: per-sample maps, averages over m_AverageCount samples, and, while recording,
 * m_RecordBuffer, which Receive writes to BDF in whole one-second records once it holds
 * BatchSamples. The counter and time checks use file-level state shared by every instance, and
 * Send, SetSampleRate and UpdateData do nothing until ConnectToPort has set m_IsStarted.
 */
#include "common/eeg/devices/KovrelinaDevice.h"

#include "common/eeg/DataRecordPacker.h"
#include "common/eeg/VexoEegDevice.h"
#include "common/platform/SerialPortName.h"

#include <QDebug>
#include <QMutexLocker>
#include <QtEndian>

namespace {

constexpr quint8 Sync = 0xAA;

// The packet check is the process's, not the device's: after a reconnection the first
// packet is compared with the last one of the previous connection.
bool s_FirstPacket = true;
quint32 s_PrevSystime = 0;
int s_PrevCounter = 0;

// Sums the bytes modulo 256 by letting the 8-bit total wrap; packets and command frames carry this
// sum of all their preceding bytes in their last byte.
quint8 Checksum(const char* data, int length)
{
    quint8 sum = 0;
    for (int i = 0; i < length; ++i)
        sum = static_cast<quint8>(sum + static_cast<quint8>(data[i]));
    return sum;
}

// Reads three bytes, most significant first, and sign-extends bit 23 by shifting it up to bit 31
// and back: 0xFFFFFF gives -1, 0x800000 gives -8388608 and 0x7FFFFF gives 8388607.
qint32 Signed24BigEndian(const char* p)
{
    const quint32 raw = (quint32(quint8(p[0])) << 16) | (quint32(quint8(p[1])) << 8) | quint8(p[2]);
    return static_cast<qint32>(raw << 8) >> 8;
}

// Same byte order as Signed24BigEndian but without sign extension, so the result lies in
// 0..16777215.
quint32 Unsigned24BigEndian(const char* p)
{
    return (quint32(quint8(p[0])) << 16) | (quint32(quint8(p[1])) << 8) | quint8(p[2]);
}

} // namespace

// With an averaging window of 25, each averaged map stands for 25 consecutive samples. The rate
// stays at its default of 1000, with the matching packet-time window of 9..11, until SetSampleRate
// is called.
KovrelinaDevice::KovrelinaDevice(VexoEegDevice* owner, const QString& deviceFolder)
    : BaseEegDevice(owner, 8)
    , m_DeviceFolder(deviceFolder)
{
    // A child, so that it moves with the device to the thread that opens it.
    m_Port.setParent(this);
    m_ChannelCount = 8;
    m_AverageCount = 25;
    m_UseEdf = false;
    m_RecordingId = QStringLiteral("EEG Kovrelina record");
}

KovrelinaDevice::~KovrelinaDevice()
{
    // A recording still running keeps up to ten seconds of samples in memory: they are
    // written and the file closed rather than lost with the device.
    if (m_IsRecording)
        StopRecord();
}

// Fails when already started or when the port cannot be opened. On success it discards whatever
// the port had buffered, and ClearBuffers drops leftover averaging and recording samples, so the
// first sample handled comes from this connection.
bool KovrelinaDevice::ConnectToPort(const int& port)
{
    if (m_IsStarted)
        return false;
    m_IsStarted = OpenPort(port);
    if (!m_IsStarted)
        return false;
    m_Port.clear(QSerialPort::AllDirections);
    m_IsConnected = true;
    ClearBuffers();
    return true;
}

// The stream buffer is cleared first so that no partial packet from an earlier session is joined
// to new bytes. An empty resolved path fails before any port setting is made; the port is then set
// to 8 data bits, one stop bit and no parity at Baud.
bool KovrelinaDevice::OpenPort(int port)
{
    m_StreamBuffer.Clear();
    const QString path = SerialPortName::Resolve(SerialPortName::ComName(port), m_DeviceFolder);
    if (path.isEmpty())
        return false;
    m_Port.setPortName(path);
    m_Port.setBaudRate(Baud, QSerialPort::AllDirections);
    m_Port.setDataBits(QSerialPort::Data8);
    m_Port.setStopBits(QSerialPort::OneStop);
    m_Port.setParity(QSerialPort::NoParity);
    return m_Port.open(QIODevice::ReadWrite);
}

// StopRecord runs before the port is closed and the flags are cleared.
void KovrelinaDevice::Stop()
{
    if (!m_IsStarted)
        return;
    StopRecord();
    m_Port.close();
    m_IsConnected = false;
    m_IsStarted = false;
}

// Frame layout: byte 0 is the sync byte, bytes 1 and 2 are 0x01, byte 3 is the command letter,
// byte 5 is the argument, bytes 4 and 6 stay zero, and byte 7 is the checksum of bytes 0 to 6.
QByteArray KovrelinaDevice::MakeCommand(char command, quint8 argument)
{
    QByteArray frame(8, '\0');
    frame[0] = char(Sync);
    frame[1] = 0x01;
    frame[2] = 0x01;
    frame[3] = command;
    frame[5] = char(argument);
    frame[7] = char(Checksum(frame.constData(), 7));
    return frame;
}

// Nothing is written while the device is not started.
void KovrelinaDevice::Send(const QByteArray& command)
{
    if (m_IsStarted)
        m_Port.write(command);
}

// Any rate other than 250 or 500 selects 1000. Each branch also sets the window of accepted
// system-time steps between EEG packets, one either side of 40, 20 and 10 respectively;
// ParseEegData logs packets whose step falls outside it.
void KovrelinaDevice::SetSampleRate(int hz)
{
    if (!m_IsStarted)
        return;
    if (hz == 250) {
        Send(MakeCommand('r', 6));
        m_SampleRate = 250;
        m_MinPacketDelta = 39;
        m_MaxPacketDelta = 41;
    } else if (hz == 500) {
        Send(MakeCommand('r', 5));
        m_SampleRate = 500;
        m_MinPacketDelta = 19;
        m_MaxPacketDelta = 21;
    } else {
        Send(MakeCommand('r', 4));
        m_SampleRate = 1000;
        m_MinPacketDelta = 9;
        m_MaxPacketDelta = 11;
    }
}

int KovrelinaDevice::GetSampleRate()
{
    return m_SampleRate;
}

void KovrelinaDevice::StartStream()
{
    Send(MakeCommand('b', 0));
}

void KovrelinaDevice::StopStream()
{
    Send(MakeCommand('s', 0));
}

// The answer arrives later as a 0x20 packet, which HandlePacket passes to OnUpdateBatteryState.
void KovrelinaDevice::UpdateBatteryStatus()
{
    Send(MakeCommand('S', 0));
}

// Takes everything the port holds at this poll; an empty read returns before Receive, so no poll
// is counted.
void KovrelinaDevice::UpdateData()
{
    if (!m_IsStarted)
        return;
    const QByteArray chunk = m_Port.readAll();
    if (chunk.isEmpty())
        return;
    Receive(chunk);
}

// Byte 1 must be zero and byte 2 picks the type, so the caller must supply at least three bytes.
// For EEG types the length is 8 header bytes, 27 per sample and one checksum byte: 8 + 27 + 1 = 36
// for 0xA0, 8 + 54 + 1 = 63 for 0xA1 and 8 + 108 + 1 = 117 for 0xA3.
int KovrelinaDevice::PacketLength(const char* data)
{
    if (data[1] != 0)
        return 0;
    switch (static_cast<quint8>(data[2])) {
    case 0x01: return 8;
    case 0x10: return 13;
    case 0x20: return 14;
    case 0x30: return 20;
    case 0x31: return 16;
    case 0x32: return 26;
    case 0x40: return 12;
    case 0x41: return 12;
    case 0x42: return 20;
    case 0xA0: return 36;
    case 0xA1: return 63;
    case 0xA3: return 117;
    case 0xB0: return 29;
    default: return 0;
    }
}

// averaged and perSample collect every sample this chunk produces, so that they are emitted once,
// after the record mutex has been released.
void KovrelinaDevice::Receive(const QByteArray& chunk)
{
    static const QByteArray sync(1, char(Sync));
    VEXO_EEG_DATA_LIST averaged;
    VEXO_EEG_DATA_LIST perSample;
    m_StreamBuffer.Append(chunk);
    {
        // The lock covers parsing as well as the batch write, because ParseEegData appends to
        // m_RecordBuffer.
        QMutexLocker lock(&m_RecordMutex);
        for (;;) {
            m_StreamBuffer.DropBefore(sync, 2);
            // Three bytes are the least that PacketLength reads.
            if (m_StreamBuffer.Size() < 3)
                break;
            const int length = PacketLength(m_StreamBuffer.Data());
            // An unknown type, like a bad checksum below, drops only the first byte. A sync value
            // found inside data is thus skipped and scanning resumes at the next one, without
            // losing a whole packet's worth of bytes.
            if (length == 0) {
                qDebug("Unknown packet");
                m_StreamBuffer.Consume(1);
                continue;
            }
            // A packet that is not yet whole stays in the buffer for the next poll.
            if (m_StreamBuffer.Size() < length)
                break;
            if (Checksum(m_StreamBuffer.Data(), length - 1) != m_StreamBuffer.At(length - 1)) {
                qDebug("Bad checksum");
                m_StreamBuffer.Consume(1);
                continue;
            }
            HandlePacket(m_StreamBuffer.Data(), length, averaged, perSample);
            m_StreamBuffer.Consume(length);
        }

        // Writes only whole one-second records and keeps the rest. At 1000 Hz with 10500 buffered
        // samples, records is 10, so 10000 samples are written and 500 remain for the next batch
        // or for FlushRecord.
        if (m_IsRecording && m_RecordBuffer.size() >= size_t(BatchSamples)) {
            const int records = int(m_RecordBuffer.size()) / m_SampleRate;
            const auto end = m_RecordBuffer.begin() + records * m_SampleRate;
            WriteRecords(std::vector<KovrelinaSample>(m_RecordBuffer.begin(), end), records);
            m_RecordBuffer.erase(m_RecordBuffer.begin(), end);
        }
    }

    // CountPoll is told whether this poll gave any sample, including when it gave none.
    const bool produced = !averaged.isEmpty() || !perSample.isEmpty();
    CountPoll(produced);
    if (produced)
        EmitSamples(averaged, perSample);
}

// Only EEG and battery packets are acted on; the other known types are just logged. The sample
// counts 1, 2 and 4 match the lengths PacketLength gives those types.
void KovrelinaDevice::HandlePacket(const char* packet, int length, VEXO_EEG_DATA_LIST& averaged,
                                   VEXO_EEG_DATA_LIST& perSample)
{
    Q_UNUSED(length)
    switch (static_cast<quint8>(packet[2])) {
    case 0x01: qDebug() << "ParseCommand"; break;
    case 0x10: qDebug() << "ParseTemperature"; break;
    case 0x20: OnUpdateBatteryState(packet); break;
    case 0x30: qDebug() << "ParseIMUEilerAngles"; break;
    case 0x31: qDebug() << "ParseIMUQuaternion"; break;
    case 0x32: qDebug() << "ParseIMURaw"; break;
    case 0x40: qDebug() << "ParsePPGPulse"; break;
    case 0x41: qDebug() << "ParsePPGSaturation"; break;
    case 0x42: qDebug() << "ParsePPGRaw"; break;
    case 0xA0: ParseEegData(packet, 1, averaged, perSample); break;
    case 0xA1: ParseEegData(packet, 2, averaged, perSample); break;
    case 0xA3: ParseEegData(packet, 4, averaged, perSample); break;
    case 0xB0: qDebug() << "ParseRegisterData"; break;
    default: break;
    }
}

// Byte 3 is a one-byte counter and bytes 4 to 7 a little-endian system time. From the second
// packet the process parses on, a counter break or a time step outside the window set by
// SetSampleRate is logged, and the samples are kept either way.
void KovrelinaDevice::ParseEegData(const char* packet, int samples, VEXO_EEG_DATA_LIST& averaged,
                                   VEXO_EEG_DATA_LIST& perSample)
{
    const quint8 counter = static_cast<quint8>(packet[3]);
    const quint32 systime = qFromLittleEndian<quint32>(packet + 4);
    if (!s_FirstPacket) {
        // Unsigned subtraction keeps the step correct across a wrap of the 32-bit time.
        const quint32 delta = systime - s_PrevSystime;
        const bool offTime = delta < quint32(m_MinPacketDelta) || delta > quint32(m_MaxPacketDelta);
        // (counter + 255) % 256 is counter minus one wrapped into 0..255, so a counter of 0
        // expects a previous 255.
        if ((counter + 255) % 256 != s_PrevCounter)
            qDebug() << "corrupted packet byIndex";
        if (offTime)
            qDebug().noquote() << QString::asprintf("corrupted packet byTime: delta=%i (systime=%i)", int(delta), int(systime));
    }
    s_PrevCounter = counter;
    s_FirstPacket = false;
    s_PrevSystime = systime;

    for (int s = 0; s < samples; ++s) {
        // Each sample's 27 bytes are a 3-byte status word followed by eight 3-byte signed channel
        // values.
        const char* p = packet + 8 + 27 * s;
        KovrelinaSample sample;
        sample.counter = counter;
        sample.time = systime / 10;
        sample.status = Unsigned24BigEndian(p);
        for (int ch = 0; ch < 8; ++ch)
            sample.channels[ch] = static_cast<float>(double(Signed24BigEndian(p + 3 + 3 * ch)) * ChannelScale);

        if (m_DataMode & PerSampleList)
            perSample.append(SampleMap(sample));
        if (m_DataMode & AveragedList) {
            m_AverageBuffer.push_back(sample);
            // Each channel is averaged over the buffered samples, while status, counter and time
            // come from the oldest of them. The buffer is then emptied, so averages never overlap:
            // 50 samples with a count of 25 give two.
            if (m_AverageBuffer.size() >= size_t(m_AverageCount)) {
                KovrelinaSample average = m_AverageBuffer.front();
                const float count = static_cast<float>(m_AverageBuffer.size());
                for (int ch = 0; ch < 8; ++ch) {
                    double sum = 0.0;
                    for (const KovrelinaSample& buffered : m_AverageBuffer)
                        sum += buffered.channels[ch];
                    average.channels[ch] = static_cast<float>(sum / count);
                }
                m_AverageBuffer.clear();
                averaged.append(SampleMap(average));
            }
        }
        // Recording keeps every sample, whatever the data mode.
        if (m_IsRecording)
            m_RecordBuffer.push_back(sample);
    }
}

// Keys 1 to 8 hold the channels, 9 the status word, 10 the counter and 11 the stored time.
QMap<int, double> KovrelinaDevice::SampleMap(const KovrelinaSample& sample)
{
    QMap<int, double> map;
    for (int ch = 0; ch < 8; ++ch)
        map.insert(ch + 1, sample.channels[ch]);
    map.insert(9, sample.status);
    map.insert(10, sample.counter);
    map.insert(11, sample.time);
    return map;
}

// Bytes 3 to 6 hold a little-endian system time and bytes 7 and 8 a little-endian 16-bit charge,
// which is passed on unscaled to the owner when there is one.
void KovrelinaDevice::OnUpdateBatteryState(const char* packet)
{
    const quint32 systime = qFromLittleEndian<quint32>(packet + 3);
    const int charge = qFromLittleEndian<quint16>(packet + 7);
    qDebug().noquote() << QString::asprintf("OnUpdateBatteryState charges=%i (systime=%i)", charge, int(systime));
    if (m_Owner)
        emit m_Owner->OnUpdateBatteryState(charge);
}

void KovrelinaDevice::SetDefaultEdfData()
{
    m_BdfWriter.SetRecordingId(m_RecordingId);
    BaseEegDevice::SetDefaultEdfData();
}

// The table is built once and shared. Its eleven recorded signals come first, in the order
// WriteRecords fills them, followed by the annotation signal; count may be null.
const EdfChannelInfo* KovrelinaDevice::GetChannelsInfo(int* count)
{
    static const std::vector<EdfChannelInfo> table = [] {
        std::vector<EdfChannelInfo> channels;
        const QString min = QStringLiteral("-8388608");
        const QString max = QStringLiteral("8388607");
        // The channels use the whole 24-bit range over the headset's own span of +-187.5 mV: one
        // step is one headset count (22.4 nV), and zero is zero (a lower limit of -187400 would
        // move every value a reader gets by 50 uV).
        for (int i = 1; i <= 8; ++i)
            channels.push_back({QString(), QStringLiteral("EEG electrode"), QStringLiteral("C%1").arg(i),
                                QStringLiteral("-187500"), QStringLiteral("187500"), min, max, QStringLiteral("uV"),
                                QStringLiteral("HP:1.0Hz  LP:40.0HZ NF:Off")});
        // The words go in as their low 24 bits: the whole 24-bit range, the same on both scales,
        // so that a reader sees the word itself and nothing stored lies outside the limits.
        for (const char* name : {"Status", "Counter", "SystemTimestamp"})
            channels.push_back({QString(), QLatin1String(name), QLatin1String(name), min, max, min, max, QString(), QString()});
        channels.push_back({QStringLiteral("8"), QStringLiteral("BDF Annotations"), QStringLiteral("BDF Annotations"),
                            QStringLiteral("-2"), QStringLiteral("1"), QStringLiteral("-32768"), QStringLiteral("32767"),
                            QString(), QString()});
        return channels;
    }();
    if (count)
        *count = int(table.size());
    return table.data();
}

// Pads the last partial record with zeroed samples: at 500 Hz, 1200 buffered samples become 1500
// and three records are written. The file is closed even when nothing was buffered.
void KovrelinaDevice::FlushRecord()
{
    if (!m_RecordBuffer.empty()) {
        const size_t rate = size_t(m_SampleRate);
        m_RecordBuffer.resize((m_RecordBuffer.size() + rate - 1) / rate * rate);
        WriteRecords(m_RecordBuffer, int(m_RecordBuffer.size() / rate));
        m_RecordBuffer.clear();
    }
    m_BdfWriter.Close();
}

void KovrelinaDevice::ClearBuffers()
{
    m_RecordBuffer.clear();
    m_AverageBuffer.clear();
}

// Refuses a non-positive count or too few samples. Each record holds one sample rate's worth of
// samples, stored signal by signal, so signal s at position p starts at byte 3 × (s × rate + p):
// at 250 Hz, channel 2 at position 10 sits at 3 × 510 = 1530. RecordBytes allows 33 bytes per
// sample for the eleven signals plus 24 more, which stay zero here.
bool KovrelinaDevice::WriteRecords(const std::vector<KovrelinaSample>& samples, int recordCount)
{
    const int rate = m_SampleRate;
    if (recordCount <= 0 || samples.size() < size_t(recordCount) * size_t(rate))
        return false;
    using Packer = DataRecordPacker;
    constexpr auto Bdf = Packer::Format::Bdf;
    const int recordBytes = RecordBytes(rate);
    // Each value goes where the header's linear map has a reader find it.
    const EdfChannelInfo* table = GetChannelsInfo(nullptr);
    double steps[8];
    for (int ch = 0; ch < 8; ++ch)
        steps[ch] = Packer::Step(table[ch]);
    QByteArray bytes(recordBytes * recordCount, '\0');
    for (int j = 0; j < recordCount * rate; ++j) {
        const KovrelinaSample& sample = samples[size_t(j)];
        char* record = bytes.data() + (j / rate) * recordBytes;
        const int position = j % rate;
        auto at = [&](int signal) { return record + 3 * (signal * rate + position); };
        for (int ch = 0; ch < 8; ++ch)
            Packer::PutPhysical(at(ch), double(sample.channels[ch]) * 1000000.0, steps[ch], Bdf);
        Packer::PutWord(at(8), sample.status, Bdf);
        Packer::PutWord(at(9), sample.counter, Bdf);
        // The timestamp keeps its low 24 bits like the status word, so that it still steps
        // where it passes the digital range; integer division keeps every bit of it.
        Packer::PutWord(at(10), sample.time / 10, Bdf);
    }
    return m_BdfWriter.WriteData(bytes.constData(), bytes.size(), recordCount);
}
