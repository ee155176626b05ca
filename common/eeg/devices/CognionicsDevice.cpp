/*
 * Drives the Cognionics headset over a 3 Mbaud serial link found through a SerialPortCatalogue.
 * Start picks an FTDI adapter and ConnectToPort opens it. The port's readyRead feeds Receive,
 * which splits the stream at 0xFF sync bytes and hands each packet to ParseData. ParseData emits
 * one sample map per packet and folds impedance packets into a four-slot ring shared by all
 * instances. While recording, it buffers rows under m_RecordMutex until ten seconds can be written
 * as BDF records, and FlushRecord writes the rest padded to whole seconds.
 */
#include "common/eeg/devices/CognionicsDevice.h"

#include "common/eeg/DataRecordPacker.h"
#include "common/eeg/VexoEegDevice.h"

#include <QDebug>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Four successive impedance-mode packets give one measurement; shared by every instance.
CognionicsRow s_ImpedanceRing[4];
// Next slot of s_ImpedanceRing to overwrite; it cycles through 0-3.
int s_RingIndex = 0;

} // namespace

CognionicsDevice::CognionicsDevice(VexoEegDevice* owner, std::shared_ptr<SerialPortCatalogue> catalogue)
    : BaseEegDevice(owner, 8)
    , m_Catalogue(catalogue ? std::move(catalogue) : SerialPortCatalogue::System())
{
    m_ChannelCount = 8;
    m_AverageCount = 10;
    m_MaxLostSignalCount = 50;
    m_UseEdf = false;
    m_RecordingId = QStringLiteral("Corvantish EEG Cognionics record");
    // A child, so that it moves with the device to the worker that opens and stops it.
    m_Port.setParent(this);
    connect(&m_Port, &QSerialPort::readyRead, this, &CognionicsDevice::OnReadyRead);
    connect(&m_Port, &QSerialPort::errorOccurred, this, &CognionicsDevice::OnErrorOccurred);
}

CognionicsDevice::~CognionicsDevice()
{
    // Stop ends any recording and closes the port when they are still open.
    Stop();
}

void CognionicsDevice::LogPort(const SerialPortEntry& port) const
{
    qDebug() << "port:" << port.name;
    qDebug() << "location:" << port.location;
    qDebug() << "description:" << port.description;
    qDebug() << "manufacturer:" << port.manufacturer;
    qDebug() << "sn:" << port.serialNumber;
    qDebug() << "busy:" << port.busy;
    qDebug() << "";
}

bool CognionicsDevice::IsHeadsetAdapter(const SerialPortEntry& port)
{
    // An adapter qualifies only when it is free and its description and manufacturer match these
    // strings exactly.
    return !port.busy && port.description == QLatin1String("USB Serial Port")
        && port.manufacturer == QLatin1String("FTDI");
}

bool CognionicsDevice::ConnectToPort(const int& number)
{
    if (m_IsConnected)
        return false;
    // Only the catalogue entry named COM<number> that also passes IsHeadsetAdapter is used, and
    // its location, not its name, is handed to QSerialPort.
    const QString name = QStringLiteral("COM%1").arg(number);
    const QList<SerialPortEntry> ports = m_Catalogue->AvailablePorts();
    for (const SerialPortEntry& port : ports) {
        qDebug() << "Connection check to:";
        LogPort(port);
        if (!IsHeadsetAdapter(port) || port.name != name)
            continue;
        qDebug() << "Connected to port!!!!!!!";
        m_Port.setPortName(port.location);
        m_Port.setBaudRate(Baud, QSerialPort::AllDirections);
        m_Port.setDataBits(QSerialPort::Data8);
        m_Port.setParity(QSerialPort::NoParity);
        m_Port.setStopBits(QSerialPort::OneStop);
        m_Port.setFlowControl(QSerialPort::HardwareControl);
        // A successful open marks the device both connected and started. It also resets the packet
        // count, receive buffer and counter check, so the first packet is not logged as a gap.
        if (m_Port.open(QIODevice::ReadWrite)) {
            m_PacketCount = 0;
            m_IsConnected = true;
            m_IsStarted = true;
            m_ReceiveBuffer.Clear();
            m_ExpectedCounter = -1;
            return true;
        }
        qDebug() << "Error opening QSerialPort";
    }
    return false;
}

bool CognionicsDevice::Start()
{
    const QList<SerialPortEntry> ports = m_Catalogue->AvailablePorts();
    for (const SerialPortEntry& port : ports) {
        LogPort(port);
        // Parses the digits after the first three characters of the first free FTDI adapter's
        // name, e.g. "COM7" gives 7; only that adapter is tried.
        if (!IsHeadsetAdapter(port) || port.name.size() <= 3)
            continue;
        return ConnectToPort(port.name.mid(3).toInt());
    }
    return false;
}

void CognionicsDevice::Stop()
{
    if (!m_IsConnected)
        return;
    // The recording is stopped before the port closes, and buffers are cleared either way.
    if (m_IsStarted) {
        StopRecord();
        m_Port.close();
        m_IsStarted = false;
    }
    ClearBuffers();
    m_IsConnected = false;
}

bool CognionicsDevice::StartImpedanceCheck(const QSet<int>& channels)
{
    if (!m_Owner)
        return false;
    // Sending 0x11 puts the headset in impedance mode. The mask keeps channels 0-31 only, so a set
    // with no valid channel leaves it 0 and nothing is ever reported.
    if (m_IsStarted && m_IsConnected && m_Port.isOpen()) {
        m_Port.write(QByteArray(1, StartImpedance));
        m_ImpedanceMask = 0;
        for (int channel : channels) {
            if (channel >= 0 && channel < 32)
                m_ImpedanceMask |= 1u << channel;
        }
        emit m_Owner->OnImpedanceCheckStart();
        return true;
    }
    emit m_Owner->OnImpedanceCheckFail();
    return false;
}

void CognionicsDevice::StopImpedanceCheck()
{
    // A mask of 0 means no check is pending, including after the first report cleared it, so
    // nothing is sent then.
    if (!m_IsStarted || !m_IsConnected || !m_Port.isOpen() || m_ImpedanceMask == 0)
        return;
    m_Port.write(QByteArray(1, StopImpedance));
    m_ImpedanceMask = 0;
    if (m_Owner)
        emit m_Owner->OnImpedanceCheckStop();
}

void CognionicsDevice::UpdateBatteryStatus()
{
    if (!m_IsStarted || !m_Owner)
        return;
    // Maps 3.0-4.0 V onto 0-100 %, e.g. battery byte 90 gives 3.515625 V and 51.5625, truncated to
    // 51; voltages outside that range clamp to 0 or 100.
    const int percent = std::clamp(static_cast<int>(std::trunc((m_BatteryVoltage - 3.0) * 100.0)), 0, 100);
    emit m_Owner->OnUpdateBatteryState(percent);
}

void CognionicsDevice::SetDefaultEdfData()
{
    m_BdfWriter.SetRecordingId(m_RecordingId);
    BaseEegDevice::SetDefaultEdfData();
}

int CognionicsDevice::GetSampleRate()
{
    return m_SampleRate;
}

const EdfChannelInfo* CognionicsDevice::GetChannelsInfo(int* count)
{
    // Built once on first call and shared by every instance: 35 electrodes, then counter, battery
    // and trigger at 500 Hz, then a 30 Hz annotation signal, 39 entries in all.
    static const std::vector<EdfChannelInfo> table = [] {
        static const char* const labels[ChannelCount] = {
            "Fp1", "Fp2", "AF3", "AF4", "F7", "F8", "F3", "Fz", "F4", "FC5", "FC6", "T7",
            "T8", "C3", "Cz", "C4", "CP5", "CP6", "P7", "P8", "P3", "Pz", "P4", "Po7",
            "Po8", "Po3", "Po4", "O1", "O2", "A2", "ExG 1", "ExG 2", "AccX", "AccY", "AccZ"};
        const QString rate = QStringLiteral("500");
        const QString min = QStringLiteral("-8388608");
        const QString max = QStringLiteral("8388607");
        std::vector<EdfChannelInfo> channels;
        // One headset count is 1024 * 1.6666667 V / 2^32 = 0.397 uV; the channels' limits give
        // the 24-bit range exactly that step.
        for (const char* label : labels)
            channels.push_back({rate, QStringLiteral("EEG electrode"), QLatin1String(label), QStringLiteral("-3333333"),
                                QStringLiteral("3333333"), min, max, QStringLiteral("uV"), QStringLiteral("No filtering")});
        channels.push_back({rate, QStringLiteral("Counter"), QStringLiteral("Counter"), min, max, min, max, QString(), QString()});
        channels.push_back({rate, QStringLiteral("Battery"), QStringLiteral("Battery"), min, max, min, max, QStringLiteral("V"), QString()});
        channels.push_back({rate, QStringLiteral("Trigger"), QStringLiteral("Trigger"), min, max, min, max, QString(), QString()});
        channels.push_back({QStringLiteral("30"), QStringLiteral("BDF Annotations"), QStringLiteral("BDF Annotations"),
                            QStringLiteral("-2"), QStringLiteral("1"), QStringLiteral("-32768"), QStringLiteral("32767"),
                            QString(), QString()});
        return channels;
    }();
    if (count)
        *count = int(table.size());
    return table.data();
}

void CognionicsDevice::OnReadyRead()
{
    if (!m_IsStarted || m_Port.bytesAvailable() <= 0)
        return;
    Receive(m_Port.readAll());
}

void CognionicsDevice::OnErrorOccurred()
{
    qDebug() << "OnErrorOccurred()" << m_Port.errorString();
}

void CognionicsDevice::Receive(const QByteArray& chunk)
{
    static const QByteArray sync(1, char(Sync));
    m_ReceiveBuffer.Append(chunk);
    m_ReceiveBuffer.DropBefore(sync, 0);
    if (m_ReceiveBuffer.IsEmpty())
        return;

    // The buffer starts with a sync byte; every part closed by the next one is a packet.
    for (;;) {
        const char* data = m_ReceiveBuffer.Data();
        const int size = m_ReceiveBuffer.Size();
        const char* next = static_cast<const char*>(memchr(data + 1, char(Sync), size_t(size - 1)));
        if (!next)
            break;
        // partSize counts the bytes strictly between two sync bytes, e.g. FF, 110 bytes, FF gives
        // 110. Consuming partSize + 1 leaves the second sync at the front for the next round.
        const int partSize = int(next - data) - 1;
        ParseData(data + 1, partSize);
        m_ReceiveBuffer.Consume(partSize + 1);
    }
    // The open part waits for its end. One already longer than a packet is used now, as its
    // end would find it, and what follows it up to the next sync byte is dropped, so that a
    // stream without sync bytes never grows the buffer.
    if (m_ReceiveBuffer.Size() - 1 > PacketSize) {
        ParseData(m_ReceiveBuffer.Data() + 1, m_ReceiveBuffer.Size() - 1);
        m_ReceiveBuffer.Clear();
    }
}

double CognionicsDevice::ChannelVolts(quint8 b0, quint8 b1, quint8 b2)
{
    // The three bytes are weighted by 128, multiplied by 1024 and scaled so that 2^32 spans
    // 1.6666667 V. The largest value, 4194303 × 1024, still fits in 32 bits. For example, (1, 0,
    // 0) gives 16777216, 1/256 of 2^32, about 0.00651 V.
    const quint32 raw = ((quint32(b0) * 128u + b1) * 128u + b2) * 1024u;
    return raw * 1.6666666666666667 / 4294967296.0;
}

void CognionicsDevice::ParseData(const char* packet, int size)
{
    // A damaged packet is not read past its end.
    if (size < PacketSize)
        return;
    // The counter is byte 0, and the next packet is expected one higher, wrapping after 127 to 0;
    // a mismatch is only logged.
    const int counter = static_cast<quint8>(packet[0]);
    if (m_ExpectedCounter != -1 && m_ExpectedCounter != counter)
        qDebug() << "CognionicsDevice::ParseData.size" << size << "counters, old:" << m_ExpectedCounter
                 << "new:" << counter;
    ++m_PacketCount;
    m_ExpectedCounter = counter + 1 > 127 ? 0 : counter + 1;

    // Bytes 1-105 hold 35 three-byte channels, 106 the mode, 107 the battery and 108-109 a
    // big-endian trigger.
    CognionicsRow row;
    QMap<int, double> map;
    for (int c = 0; c < ChannelCount; ++c) {
        const char* p = packet + 1 + 3 * c;
        row.channels[c] = ChannelVolts(quint8(p[0]), quint8(p[1]), quint8(p[2]));
        map.insert(c + 1, row.channels[c]);
    }
    // One battery step is 1/25.6 V, e.g. byte 160 gives 6.25 V.
    m_BatteryVoltage = static_cast<quint8>(packet[107]) * 0.0390625;
    row.battery = m_BatteryVoltage;
    row.counter = counter;
    row.trigger = (static_cast<quint8>(packet[108]) << 8) | static_cast<quint8>(packet[109]);

    IMPEDANCE_CHANNELS_INFO_LIST impedances;
    // Mode byte 0x11 marks an impedance packet, which is stored in the ring in microvolts for the
    // first 32 channels. Each impedance combines all four slots as the magnitude of (slot0 -
    // slot2, slot3 - slot1), divided by 1000 and truncated down to a multiple of 10, e.g. 25000
    // gives 20. Slots not yet filled are zero.
    if (static_cast<quint8>(packet[106]) == 0x11) {
        CognionicsRow& slot = s_ImpedanceRing[s_RingIndex];
        slot = row;
        for (int i = 0; i < 32; ++i) {
            slot.channels[i] *= 1000000.0;
            const double a = s_ImpedanceRing[0].channels[i] - s_ImpedanceRing[2].channels[i];
            const double b = s_ImpedanceRing[3].channels[i] - s_ImpedanceRing[1].channels[i];
            const double z = 10.0 * std::trunc(std::sqrt(a * a + b * b) / 1000.0 / 10.0);
            map.insert(101 + i, z);
            if (m_ImpedanceMask & (1u << i)) {
                ImpedanceChannelInfo info;
                info.channel = i;
                // With z a multiple of 10, 0 gives status 1, 10 gives 2, 20 and 30 give 3, and 40
                // or more gives 0.
                info.status = z < 10 ? 1 : z < 20 ? 2 : z < 40 ? 3 : 0;
                info.value = QString::number(static_cast<qlonglong>(z));
                impedances.append(info);
            }
        }
        s_RingIndex = (s_RingIndex + 1) % 4;
    }
    // Only the first impedance packet after StartImpedanceCheck is reported; clearing the mask
    // ends later reports.
    if (m_ImpedanceMask != 0 && !impedances.isEmpty()) {
        m_ImpedanceMask = 0;
        if (m_Owner)
            emit m_Owner->OnImpedanceCallback(impedances);
    }

    // Keys 1-35 hold the channels in volts, 36-38 the packet count, battery voltage and trigger,
    // and 101-132 the impedances of impedance packets.
    map.insert(36, m_PacketCount);
    map.insert(37, m_BatteryVoltage);
    map.insert(38, row.trigger);

    {
        QMutexLocker lock(&m_RecordMutex);
        if (m_IsRecording) {
            m_RecordBuffer.push_back(row);
            // At 5000 rows, 5000 / 500 = 10 whole records are written and erased; the size is
            // checked on every row, so the buffer never passes 5000.
            if (m_RecordBuffer.size() >= size_t(BatchRows)) {
                const int records = int(m_RecordBuffer.size()) / SampleRate;
                const auto end = m_RecordBuffer.begin() + records * SampleRate;
                WriteRecords(std::vector<CognionicsRow>(m_RecordBuffer.begin(), end), records);
                m_RecordBuffer.erase(m_RecordBuffer.begin(), end);
            }
        }
    }

    if (m_Owner)
        emit m_Owner->OnUpdateData(m_Owner->GetDeviceType(), VEXO_EEG_DATA_LIST{map});
}

bool CognionicsDevice::WriteRecords(const std::vector<CognionicsRow>& rows, int records)
{
    const int n = SampleRate;
    if (records <= 0 || rows.size() < size_t(records) * size_t(n))
        return false;
    using Packer = DataRecordPacker;
    constexpr auto Bdf = Packer::Format::Bdf;
    // Each record is zero-filled, so the 90 trailing bytes of the 30-sample annotation signal stay
    // empty. Signal s, sample j sits at 3 × (s × 500 + j): 0-34 channels, 35 counter, 36 battery,
    // 37 trigger.
    QByteArray bytes(RecordBytes * records, '\0');
    for (int k = 0; k < records; ++k) {
        char* record = bytes.data() + k * RecordBytes;
        for (int j = 0; j < n; ++j) {
            const CognionicsRow& row = rows[size_t(k * n + j)];
            // Channels pass through float and are multiplied back to microvolts before m_Scale is
            // applied.
            for (int c = 0; c < ChannelCount; ++c)
                Packer::PutPhysical(record + 3 * (c * n + j), double(static_cast<float>(row.channels[c])) * 1000000.0,
                                    m_Scale, Bdf);
            // Counter and trigger go in as integers; the battery row's step is one volt.
            Packer::PutWord(record + 3 * (35 * n + j), quint32(row.counter), Bdf);
            Packer::PutValue(record + 3 * (36 * n + j), static_cast<float>(row.battery), Bdf);
            Packer::PutWord(record + 3 * (37 * n + j), quint32(row.trigger), Bdf);
        }
    }
    return m_BdfWriter.WriteData(bytes.constData(), bytes.size(), records);
}

void CognionicsDevice::FlushRecord()
{
    if (!m_RecordBuffer.empty()) {
        const size_t n = size_t(SampleRate);
        // Pads with zeroed rows up to whole seconds, e.g. 1234 rows become 1500 and three records;
        // the writer is closed even when nothing was buffered.
        m_RecordBuffer.resize((m_RecordBuffer.size() + n - 1) / n * n);
        WriteRecords(m_RecordBuffer, int(m_RecordBuffer.size() / n));
        m_RecordBuffer.clear();
    }
    m_BdfWriter.Close();
}

void CognionicsDevice::ClearBuffers()
{
    m_RecordBuffer.clear();
}
