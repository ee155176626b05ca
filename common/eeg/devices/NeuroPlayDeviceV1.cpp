#include "common/eeg/devices/NeuroPlayDeviceV1.h"

#include "common/eeg/VexoEegDevice.h"

#include <QMutexLocker>

namespace {

QByteArray request(const char* path)
{
    // The service takes the request at its last header line: no blank line follows it.
    return QByteArray("GET ") + path
        + " HTTP/1.1\nHost: 127.0.0.1:336\nConnection: keep-alive\nAccept: application/json, text/j\n";
}

} // namespace

const QByteArray NeuroPlayDeviceV1::InfoRequest = request("/getinfo");
const QByteArray NeuroPlayDeviceV1::StatesRequest = request("/getstates");
const QByteArray NeuroPlayDeviceV1::LastStateRequest = request("/getlaststate");
const QByteArray NeuroPlayDeviceV1::DataRequest = request("/getdata");

NeuroPlayDeviceV1::NeuroPlayDeviceV1(VexoEegDevice* owner, quint16 port)
    : BaseEegDevice(owner, NeuroPlayRecord::ChannelCount)
    , m_Port(port)
{
    m_AverageCount = 10;
    m_MaxLostSignalCount = 50;
    m_UseEdf = false;
    m_RecordingId = QStringLiteral("Corvantish EEG NeuroPlay record");
    // A child, so that it moves with the device to the worker that opens and stops it.
    m_Socket.setParent(this);

    connect(&m_Socket, &QTcpSocket::connected, this, &NeuroPlayDeviceV1::slot_OnSocketConnected);
    connect(&m_Socket, &QTcpSocket::disconnected, this, &NeuroPlayDeviceV1::slot_OnSocketDisconnected);
    connect(&m_Socket, &QAbstractSocket::errorOccurred, this,
            &NeuroPlayDeviceV1::slot_OnSocketError);
    connect(&m_Socket, &QTcpSocket::readyRead, this, &NeuroPlayDeviceV1::slot_OnNewDataOnSocket);
}

NeuroPlayDeviceV1::~NeuroPlayDeviceV1()
{
    Disconnect();
    // The socket reports its closing while it is destroyed, after this object's members.
    m_Socket.disconnect(this);
    m_Socket.abort();
}

bool NeuroPlayDeviceV1::ConnectToHost(const QString& address)
{
    if (m_IsConnected)
        return false;
    m_Host = address;
    m_ReplyReceived = true;
    bool ok = SendRequestAndWait(InfoRequest);
    ok = SendRequestAndWait(StatesRequest) && ok;
    ok = SendRequestAndWait(LastStateRequest) && ok;
    if (!ok)
        return false;
    m_IsConnected = true;
    m_IsStarted = true;
    return true;
}

void NeuroPlayDeviceV1::Stop()
{
    Disconnect();
}

void NeuroPlayDeviceV1::Disconnect()
{
    if (!m_IsConnected)
        return;
    if (m_IsStarted) {
        StopRecord();
        m_IsStarted = false;
    }
    ClearBuffers();
    m_IsConnected = false;
    // A reply still on its way would otherwise report samples after the stop.
    m_Socket.abort();
    m_ReplyReceived = true;
}

void NeuroPlayDeviceV1::UpdateBatteryStatus()
{
    if (m_IsStarted && m_Owner)
        emit m_Owner->OnUpdateBatteryState(m_BatteryLevel);
}

void NeuroPlayDeviceV1::UpdateData()
{
    // One request at a time: a poll while the reply is on its way does nothing, so an
    // unreachable or slow service never holds up the thread that polls.
    if (!m_IsConnected)
        return;
    if (!m_ReplyReceived && m_RequestTimer.isValid() && m_RequestTimer.elapsed() < ReplyTimeoutMs)
        return;
    BeginRequest(DataRequest);
}

void NeuroPlayDeviceV1::SetDefaultEdfData()
{
    m_BdfWriter.SetRecordingId(m_RecordingId);
    BaseEegDevice::SetDefaultEdfData();
}

int NeuroPlayDeviceV1::GetSampleRate()
{
    return m_SampleRate;
}

const EdfChannelInfo* NeuroPlayDeviceV1::GetChannelsInfo(int* count)
{
    return NeuroPlayRecord::ChannelsInfo(count);
}

void NeuroPlayDeviceV1::FlushRecord()
{
    m_Record.Flush(m_BdfWriter, m_Scale);
    m_BdfWriter.Close();
}

void NeuroPlayDeviceV1::ClearBuffers()
{
    m_Record.Clear();
}

void NeuroPlayDeviceV1::BeginRequest(const QByteArray& request)
{
    m_Socket.abort();
    m_Reply.Reset();
    m_PendingRequest = request;
    m_RequestWritten = false;
    m_BytesArrived = false;
    m_ReplyReceived = false;
    m_RequestTimer.start();
    m_Socket.connectToHost(m_Host, m_Port);
}

bool NeuroPlayDeviceV1::SendRequestAndWait(const QByteArray& request)
{
    BeginRequest(request);
    bool ok = m_Socket.waitForConnected(ConnectTimeoutMs) && m_RequestWritten;
    if (ok && m_Socket.bytesToWrite() > 0)
        ok = m_Socket.waitForBytesWritten(ConnectTimeoutMs);
    // The service must answer: a connection closed without a reply fails the request.
    if (ok && !m_BytesArrived)
        ok = m_Socket.waitForReadyRead(FirstBytesTimeoutMs);
    while (ok && !m_ReplyReceived && m_RequestTimer.elapsed() < ReplyTimeoutMs) {
        const int left = int(ReplyTimeoutMs - m_RequestTimer.elapsed());
        if (!m_Socket.waitForReadyRead(qMax(1, left)))
            break;
    }
    m_Socket.abort();
    m_ReplyReceived = true;
    return ok;
}

void NeuroPlayDeviceV1::slot_OnSocketConnected()
{
    m_RequestWritten = m_Socket.write(m_PendingRequest) == m_PendingRequest.size();
    if (!m_RequestWritten) {
        m_ReplyReceived = true;
        m_Socket.abort();
    }
}

void NeuroPlayDeviceV1::slot_OnSocketDisconnected()
{
    // A reply cut short by the end of the connection is dropped; the next request closes
    // the socket before it opens a new connection.
    m_ReplyReceived = true;
}

void NeuroPlayDeviceV1::slot_OnSocketError(QAbstractSocket::SocketError)
{
    m_ReplyReceived = true;
}

void NeuroPlayDeviceV1::slot_OnNewDataOnSocket()
{
    const QByteArray bytes = m_Socket.readAll();
    m_BytesArrived = m_BytesArrived || !bytes.isEmpty();
    if (m_ReplyReceived)
        return;
    switch (m_Reply.Append(bytes)) {
    case NeuroPlayReplyReader::Status::Complete:
        m_ReplyReceived = true;
        ParseData(m_Reply.Body());
        m_Reply.Reset();
        m_Socket.abort();
        break;
    case NeuroPlayReplyReader::Status::Rejected:
        m_ReplyReceived = true;
        m_Reply.Reset();
        m_Socket.abort();
        break;
    case NeuroPlayReplyReader::Status::Incomplete:
    case NeuroPlayReplyReader::Status::Unframed:
        break;
    }
}

void NeuroPlayDeviceV1::ParseData(const QByteArray& body)
{
    if (!m_PendingRequest.contains("getdata"))
        return;
    QVector<NeuroPlayBlock> blocks;
    if (!NeuroPlayDataReply::Parse(body, &blocks))
        return;

    for (const NeuroPlayBlock& block : blocks) {
        if (m_IsRecording) {
            QMutexLocker lock(&m_RecordMutex);
            for (const auto& sample : block.samples) {
                NeuroPlayRow row;
                row.channels = sample;
                row.time = block.time;
                m_Record.Append(row, m_BdfWriter, m_Scale);
            }
        }
        VEXO_EEG_DATA_LIST maps;
        if (m_DataMode & PerSampleList) {
            maps.reserve(block.samples.size());
            for (const auto& sample : block.samples) {
                QMap<int, double> map;
                for (int c = 0; c < NeuroPlayRecord::ChannelCount; ++c)
                    map.insert(c + 1, sample[size_t(c)]);
                map.insert(10, double(block.time));
                maps.append(map);
            }
        }
        EmitSamples(VEXO_EEG_DATA_LIST(), maps);
    }
}
