#include "common/eeg/devices/TarnDevice.h"

#include "common/eeg/VexoEegDevice.h"
#include "common/eeg/devices/TarnBlockDecoder.h"
#include "common/eeg/devices/TarnPacket.h"
#include "common/eeg/devices/TarnRecordHeader.h"
#include "common/platform/FileSync.h"

#include <QDateTime>
#include <QDebug>
#include <QMutexLocker>
#include <QNetworkProxy>

#include <limits>

namespace {

EdfChannelInfo channel(const char* samples, const char* label, const char* dimension)
{
    EdfChannelInfo info;
    info.samplesPerRecord = QString::fromLatin1(samples);
    info.transducer = QStringLiteral("EEG electrode");
    info.label = QString::fromLatin1(label);
    info.physicalMinimum = QStringLiteral("-8388608");
    info.physicalMaximum = QStringLiteral("8388607");
    info.digitalMinimum = QStringLiteral("-8388608");
    info.digitalMaximum = QStringLiteral("8388607");
    info.physicalDimension = QString::fromLatin1(dimension);
    info.prefiltering = QStringLiteral("No filtering");
    return info;
}

} // namespace

TarnDevice::TarnDevice(VexoEegDevice* owner, quint16 port)
    : TarnDevice(owner, TarnVariant::Tarn(), 0, port)
{
}

TarnDevice::TarnDevice(VexoEegDevice* owner, const TarnVariant& variant, int montage, quint16 port)
    : BaseEegDevice(owner, TarnVariant::ChannelCount)
    , m_Variant(variant)
    , m_Port(port)
    , m_BlockSize(variant.BlockSize(500))
    , m_HeaderSize(variant.headerSize)
    , m_Montage(montage)
{
    // A child, so that it moves with the device to the thread that opens it.
    m_Socket.setParent(this);
    m_AverageCount = 10;
    m_MaxLostSignalCount = 50;
    m_UseEdf = false;
    m_RecordingId = variant.recordingId;
    m_Elapsed.start();
    connect(&m_Socket, &QAbstractSocket::errorOccurred, this, &TarnDevice::slot_OnSocketError);
    connect(&m_Socket, &QAbstractSocket::disconnected, this, &TarnDevice::slot_OnSocketDisconnected);
}

TarnDevice::~TarnDevice()
{
    Stop();
    // The socket must not call back into a device that is being torn down.
    m_Socket.disconnect(this);
    m_Socket.abort();
}

bool TarnDevice::ConnectToHost(const QString& address)
{
    if (m_IsConnected || m_Socket.state() != QAbstractSocket::UnconnectedState)
        return false;

    m_Header.clear();
    m_TimeSync.clear();
    m_StreamBuffer.Clear();
    m_LastBlock.clear();

    m_Socket.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    m_Socket.connectToHost(address, m_Port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    // Waited for on this thread's events rather than in the socket's own waits, which no cancel
    // could end.
    const bool connected = WaitWhileOpening(ConnectTimeoutMs, [this] {
        return m_Socket.state() == QAbstractSocket::ConnectedState ||
               m_Socket.state() == QAbstractSocket::UnconnectedState;
    }) && m_Socket.state() == QAbstractSocket::ConnectedState;
    if (connected) {
        // The first bytes stay in the socket for the first poll; a headset silent so far still
        // counts as connected.
        WaitWhileOpening(FirstBytesTimeoutMs, [this] {
            return m_Socket.bytesAvailable() > 0 || m_Socket.state() != QAbstractSocket::ConnectedState;
        });
    }
    if (!connected || IsOpenCancelled()) {
        // A socket left half-way would refuse every later attempt.
        m_Socket.abort();
        return false;
    }

    m_IsConnected = true;
    SetSampleRate(m_SampleRate);
    m_IsStarted = true;
    return true;
}

void TarnDevice::SetSampleRate(int hz)
{
    const int blockSize = m_Variant.BlockSize(hz);
    if (blockSize <= 0)
        return;
    m_BlockSize = blockSize;
    m_SampleRate = hz;
    SendStartCommand();
}

int TarnDevice::GetSampleRate()
{
    return m_SampleRate;
}

void TarnDevice::SendStartCommand()
{
    if (!m_IsConnected || m_Socket.state() != QAbstractSocket::ConnectedState)
        return;
    if (m_IsStarted)
        StopRecord();
    ClearBuffers();
    m_Header.clear();
    m_TimeSync.clear();
    m_HeaderFaults.End();
    m_DataFaults.End();
    m_Schedule.Start(Now());

    const QString command = QString::asprintf("start -protect eeg.rate %i\r\n", m_SampleRate);
    qDebug().noquote() << "start with:" << command;
    m_Socket.write(command.toLocal8Bit());
    m_Socket.flush();
}

void TarnDevice::Synchronize()
{
    if (!m_IsConnected || m_Socket.state() != QAbstractSocket::ConnectedState)
        return;
    const QByteArray command("sync\r\n");
    qDebug().noquote() << "synchronization:" << command;
    m_Socket.write(command);
    m_Socket.flush();
}

void TarnDevice::Stop()
{
    if (m_IsConnected) {
        // The recording is closed even when the socket has already failed, so that it keeps
        // its record count.
        if (m_IsStarted) {
            qDebug() << "TarnDevice::Stop";
            StopRecord();
            m_IsStarted = false;
        }
        ClearBuffers();
        m_HeaderFaults.End();
        m_DataFaults.End();
        m_IsConnected = false;
        if (m_Socket.state() == QAbstractSocket::ConnectedState) {
            m_Socket.write("stop\r\n");
            m_Socket.flush();
        }
        m_Socket.close();
    }
    // OnStopped is the facade's, sent once on its thread as the stop is asked for: this stop may
    // run later on the facade's worker, or in the destructor of a device being replaced.
}

bool TarnDevice::StartImpedanceCheck(const QSet<int>& channels)
{
    if (!m_Owner)
        return false;
    if (!m_IsStarted || !m_IsConnected || m_Socket.state() != QAbstractSocket::ConnectedState) {
        emit m_Owner->OnImpedanceCheckFail();
        return false;
    }
    int mask = 0;
    for (int channel : channels) {
        if (channel >= 0 && channel < TarnVariant::ResistanceCount)
            mask |= 1 << channel;
    }
    m_ImpedanceMask = mask;
    emit m_Owner->OnImpedanceCheckStart();
    return true;
}

void TarnDevice::StopImpedanceCheck()
{
    if (!m_IsStarted || !m_IsConnected || m_Socket.state() != QAbstractSocket::ConnectedState)
        return;
    m_ImpedanceMask = 0;
    if (m_Owner)
        emit m_Owner->OnImpedanceCheckStop();
}

void TarnDevice::UpdateBatteryStatus()
{
    if (m_IsStarted && m_Owner)
        emit m_Owner->OnUpdateBatteryState(m_BatteryPercent);
}

int TarnDevice::CheckPacket(const char* data, int length, const int& expectedType)
{
    if (data != m_StreamBuffer.Data())
        return TarnPacket::CheckFrame(data, length, length, expectedType, !m_HeaderPending, m_PrevCounter);
    // The buffer's front: a run of broken packet starts is checked one after another a few
    // bytes apart, so the CRC is carried along the stream rather than computed again.
    const int code = TarnPacket::CheckFields(data, length, length, expectedType);
    if (code != TarnPacket::NoError)
        return code;
    const quint32 crc = m_CrcWindow.Compute(m_StreamBuffer.Position(), data, length - 4);
    return TarnPacket::CheckCrcAndCounter(data, length, crc, !m_HeaderPending, m_PrevCounter);
}

void TarnDevice::UpdateData()
{
    if (!m_IsStarted || !m_Socket.isOpen())
        return;
    const QByteArray chunk = m_Socket.readAll();
    if (chunk.isEmpty()) {
        if (m_SignalLostCount < std::numeric_limits<int>::max())
            ++m_SignalLostCount;
        return;
    }
    m_SignalLostCount = 0;
    Receive(chunk);
}

void TarnDevice::Receive(const QByteArray& chunk)
{
    m_ArrivedAt = Now();
    m_StreamBuffer.Append(chunk);
    ProcessData();
}

void TarnDevice::SetClock(Clock clock)
{
    m_Clock = std::move(clock);
    m_Schedule.Start(Now());
}

qint64 TarnDevice::Now() const
{
    return m_Clock ? m_Clock() : m_Elapsed.elapsed();
}

void TarnDevice::ProcessData()
{
    ProcessPackets();
    m_HeaderFaults.Poll();
    m_DataFaults.Poll();
}

void TarnDevice::ProcessPackets()
{
    m_HeaderPending = false;

    if (m_TimeSync.size() < m_TimeSyncSize) {
        if (m_StreamBuffer.Size() < m_TimeSyncSize)
            return;
        qDebug() << m_Variant.timeSyncLog;
        m_TimeSync.append(m_StreamBuffer.Front(m_TimeSyncSize));
        qDebug().noquote() << QString::fromLatin1(m_TimeSync);
    }

    if (m_Header.size() < m_HeaderSize) {
        m_HeaderPending = true;
        const int packetLength = m_HeaderSize + TarnPacket::Overhead;
        while (m_StreamBuffer.Size() >= packetLength) {
            // printf-style lines: a stream of QDebug costs more than the check itself. The
            // line before the check is written with the check's own, so that a burst leaves
            // both out together.
            const int code = CheckPacket(m_StreamBuffer.Data(), packetLength, TarnPacket::HeaderType);
            if (code == TarnPacket::NoError) {
                qDebug("%s", m_Variant.headerLog);
                m_HeaderFaults.End();
                m_Header = QByteArray(m_StreamBuffer.Data() + TarnPacket::PayloadOffset, m_HeaderSize);
                m_StreamBuffer.Consume(packetLength);
                break;
            }
            const int skipped = m_StreamBuffer.Resynchronise(packetLength);
            if (!m_HeaderFaults.Admit(skipped))
                continue;
            qDebug("%s", m_Variant.headerLog);
            qDebug("header validation failed! code:%d (%s), skiped %d%s", code, TarnPacket::CodeName(code), skipped,
                   m_StreamBuffer.StartsWithMagic() ? " bytes to correct ID" : " bytes");
        }
        if (m_Header.size() < m_HeaderSize)
            return;
    }

    // A slot of the facade may stop the device or change its rate in the middle of this loop.
    while (m_IsStarted && m_Header.size() == m_HeaderSize) {
        const int packetLength = m_BlockSize + TarnPacket::Overhead;
        if (m_StreamBuffer.Size() < packetLength)
            break;
        const quint8 counter = static_cast<quint8>(m_StreamBuffer.Data()[TarnPacket::CounterOffset]);
        const quint8 prevCounter = m_PrevCounter;
        const int code = CheckPacket(m_StreamBuffer.Data(), packetLength, TarnPacket::DataType);
        if (code == TarnPacket::NoError || code == TarnPacket::ErrorCounter) {
            if (code == TarnPacket::ErrorCounter)
                LogDataFault(code, 0, counter, prevCounter);
            m_DataFaults.End();
            const QByteArray block(m_StreamBuffer.Data() + TarnPacket::PayloadOffset, m_BlockSize);
            m_StreamBuffer.Consume(packetLength);
            if (!TakeCounter(counter, block))
                continue;
            if (!m_IsStarted || m_Header.size() != m_HeaderSize)
                break;
            m_Schedule.Received(m_ArrivedAt);
            m_PrevCounter = counter;
            ParseBlock(block.constData(), block.size());
            continue;
        }
        // Nothing stands in for skipped bytes: a burst of false starts or noise between two
        // blocks held no block, and the next accepted packet's counter tells what was lost.
        const int skipped = m_StreamBuffer.Resynchronise(packetLength);
        if (m_DataFaults.Admit(skipped))
            LogDataFault(code, skipped, counter, prevCounter);
    }
}

bool TarnDevice::TakeCounter(quint8 counter, const QByteArray& block)
{
    // A last block kept from before a change of rate is not this stream's.
    if (m_LastBlock.size() != m_BlockSize)
        return true;
    const bool sameBlock = counter == m_PrevCounter && block == m_LastBlock;
    const TarnBlockSchedule::Verdict verdict = m_Schedule.Classify(counter, m_PrevCounter, sameBlock, m_ArrivedAt);
    switch (verdict.step) {
    case TarnBlockSchedule::Step::Next:
        return true;
    case TarnBlockSchedule::Step::RepeatDropped:
        LogCounterStep("repeat dropped", counter);
        return false;
    case TarnBlockSchedule::Step::RepeatTaken:
        LogCounterStep("repeat taken as the next block", counter);
        return true;
    case TarnBlockSchedule::Step::CountRestarted:
        LogCounterStep("count restarted", counter);
        return true;
    case TarnBlockSchedule::Step::Lost:
        StandInForLostBlocks(verdict.lost, verdict.standIns);
        return true;
    }
    return true;
}

void TarnDevice::StandInForLostBlocks(int lost, int standIns)
{
    if (standIns < lost)
        qDebug("data counter: %d blocks lost, %d stood in, as many as the stream's time holds", lost, standIns);
    const QByteArray repeated = m_LastBlock;
    // A slot of the facade may stop the device or restart its stream between two of them.
    for (int i = 0; i < standIns && m_IsStarted && m_Header.size() == m_HeaderSize; ++i) {
        m_Schedule.StoodIn();
        ParseBlock(repeated.constData(), repeated.size());
    }
}

void TarnDevice::LogCounterStep(const char* what, quint8 counter) const
{
    qDebug("data counter: %s, counter: %d prevCounter: %d, gap: %lld ms", what, int(counter), int(m_PrevCounter),
           static_cast<long long>(m_ArrivedAt - m_Schedule.LastArrival()));
}

void TarnDevice::LogDataFault(int code, int skipped, quint8 counter, quint8 prevCounter)
{
    qDebug("data validation failed! code:%d (%s), skiped %d%s%d prevCounter: %d", code, TarnPacket::CodeName(code),
           skipped, m_StreamBuffer.StartsWithMagic() ? " bytes to correct ID, counter: " : " bytes, counter: ",
           int(counter), int(prevCounter));
}

void TarnDevice::ParseBlock(const char* block, const int& length)
{
    // A block kept from before a change of rate no longer fits the stream or the recording.
    if (!block || length != m_BlockSize) {
        qDebug() << "TarnDevice::ParseBlock: block of" << length << "bytes, expected" << m_BlockSize;
        return;
    }
    m_LastBlock = QByteArray(block, length);

    {
        QMutexLocker lock(&m_RecordMutex);
        if (m_IsRecording && m_RecordFile.isOpen())
            WriteRecord(block, length);
    }

    const TarnBlock decoded = TarnBlockDecoder::Decode(block, length, m_SampleRate, m_Variant);
    if (!decoded.valid)
        return;

    if (decoded.trailer.hasFirmware)
        m_FirmwareVersion = decoded.trailer.firmware;
    if (decoded.trailer.hasBattery) {
        m_BatteryPercent = decoded.trailer.batteryPercent;
        if (m_Owner)
            emit m_Owner->OnUpdateBatteryState(m_BatteryPercent);
    }

    if (!(m_DataMode & PerSampleList))
        return;

    if (m_ImpedanceMask != 0) {
        IMPEDANCE_CHANNELS_INFO_LIST report;
        for (int j = 0; j < TarnVariant::ResistanceCount; ++j) {
            if (!(m_ImpedanceMask & (1 << j)))
                continue;
            const double value = decoded.resistances[j];
            ImpedanceChannelInfo info;
            info.channel = j;
            info.status = value < 10 ? 1 : value < 20 ? 2 : value < 40 ? 3 : 0;
            info.value = QString::number(value, 'g', 6);
            report.append(info);
        }
        m_ImpedanceMask = 0;
        if (m_Owner)
            emit m_Owner->OnImpedanceCallback(report);
    }

    EmitSamples(VEXO_EEG_DATA_LIST(), decoded.maps);
}

void TarnDevice::WriteRecord(const char* block, int length)
{
    const qint64 end = m_RecordHeaderSize + qint64(m_RecordCount) * length;
    if (m_RecordFile.pos() != end)
        m_RecordFile.seek(end);
    if (m_RecordFile.write(block, length) == length) {
        ++m_RecordCount;
        // The count in the header follows every block, so a recording cut off by a crash
        // still opens up to its last block; the disk sync against a power loss is the worker's.
        WriteRecordCount();
        if (m_RecordSync.isRunning())
            m_RecordSync.request();
        return;
    }
    // A part of a record would shift every later one; the file keeps only whole records.
    qDebug() << "TarnDevice: record write failed:" << m_RecordFile.errorString();
    m_RecordFile.resize(end);
    m_RecordFile.seek(end);
}

bool TarnDevice::StartRecord(const QString& file, const QString& patientId)
{
    if (!m_IsConnected || !m_IsStarted || m_IsRecording || m_Header.size() != m_HeaderSize)
        return false;

    QMutexLocker lock(&m_RecordMutex);
    const QByteArray header = TarnRecordHeader::Make(m_Header, patientId, m_RecordingId,
                                                     QDateTime::currentDateTime(), m_Montage);
    if (header.isEmpty())
        return false;
    m_RecordFile.setFileName(file);
    // Unbuffered, so that a failed write shows at once and no record is half on disk.
    if (!m_RecordFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return false;
    if (m_RecordFile.write(header) != header.size()) {
        qDebug() << "TarnDevice: header write failed:" << m_RecordFile.errorString();
        m_RecordFile.close();
        return false;
    }
    m_RecordCount = 0;
    m_RecordHeaderSize = header.size();
    if (!m_RecordSync.start(m_RecordFile))
        qDebug() << "TarnDevice: no sync worker, the recording is synced only when it closes";
    m_IsRecording = true;
    return true;
}

void TarnDevice::FlushRecord()
{
    if (!m_RecordFile.isOpen())
        return;
    WriteRecordCount();
    if (!m_RecordFile.flush())
        qDebug() << "TarnDevice: the recording could not be written to its file";
    // The file is whole and its header final here; its last sync to the disk runs on the
    // worker, so that a recording closed on the GUI thread never waits for the disk.
    if (!m_RecordSync.isRunning() && !m_RecordSync.start(m_RecordFile) && !FileSync::ToDisk(m_RecordFile))
        qDebug() << "TarnDevice: the recording could not be synced to the disk";
    m_RecordFile.close();
    m_RecordSync.handOff();
}

void TarnDevice::WriteRecordCount()
{
    m_RecordFile.seek(TarnRecordHeader::RecordCountOffset);
    m_RecordFile.write(TarnRecordHeader::RecordCountField(m_RecordCount));
}

QVector<EdfChannelInfo> TarnDevice::BuildChannelTable(bool withCardioSignals)
{
    QVector<EdfChannelInfo> table;
    for (int i = 1; i <= 8; ++i)
        table.append(channel("50", qPrintable(QStringLiteral("ADS_ch%1").arg(i)), "mV"));
    for (const char* axis : {"ACC_X", "ACC_Y", "ACC_Z"})
        table.append(channel("5", axis, "mg"));
    for (int i = 1; i <= 8; ++i)
        table.append(channel("1", qPrintable(QStringLiteral("EEG_RX_ch%1").arg(i)), "kOhm"));
    table.append(channel("1", "EEG_RX_ref", "kOhm"));
    table.append(channel("1", "EEG_RX_N", "kOhm"));
    if (withCardioSignals) {
        table.append(channel("25", "ADS_KGR", "mV"));
        table.append(channel("25", "ADS_PPG", "mV"));
    }
    EdfChannelInfo annotations;
    annotations.samplesPerRecord = QStringLiteral("30");
    annotations.transducer = QStringLiteral("BDF Annotations");
    annotations.label = QStringLiteral("BDF Annotations");
    annotations.physicalMinimum = QStringLiteral("-2");
    annotations.physicalMaximum = QStringLiteral("1");
    annotations.digitalMinimum = QStringLiteral("-32768");
    annotations.digitalMaximum = QStringLiteral("32767");
    table.append(annotations);
    return table;
}

const EdfChannelInfo* TarnDevice::GetChannelsInfo(int* count)
{
    static const QVector<EdfChannelInfo> table = BuildChannelTable(false);
    if (count)
        *count = table.size();
    return table.constData();
}

void TarnDevice::slot_OnSocketDisconnected()
{
    qDebug() << "slot_OnSocketDisconnected";
    if (!m_IsConnected)
        return; // our own Stop closed it
    const bool wasStarted = m_IsStarted;
    if (m_IsStarted) {
        StopRecord();
        m_IsStarted = false;
    }
    ClearBuffers();
    m_IsConnected = false;
    m_Socket.close();
    // The headset went away on its own: say so at once rather than only by silence.
    if (wasStarted && m_Owner)
        emit m_Owner->OnSignalLost();
}

void TarnDevice::slot_OnSocketError(QAbstractSocket::SocketError socketError)
{
    qDebug() << "TarnDevice::slot_OnSocketError" << socketError << m_Socket.errorString();
}

void TarnDevice::slot_OnNewDataOnSocket()
{
    m_StreamBuffer.Append(m_Socket.readAll());
}
