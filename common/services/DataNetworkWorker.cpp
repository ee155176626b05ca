/*
 * Sends numbered requests to the classification service and turns its replies into signals. Over
 * UDP each request is built by BuildRequest, recorded in m_PendingPackets with a deadline by
 * Dispatch, and sent on the main socket; when a WebService is passed, the bytes go to it instead
 * and nothing is tracked. Replies on the main socket clear the matching pending packet and are
 * decoded into an acknowledgement, calibration figures or per-cell values. The check timer drops
 * overdue EEG blocks and resends overdue calibration packets. Single cell ids from the management
 * socket, accepted only from this machine, become values of 100.
 */
#include "DataNetworkWorker.h"

#include "common/services/CLogger.h"
#include "common/services/WebService.h"

#include <QDebug>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QtEndian>

#include <limits>

// Warnings go to the log when there is one, else to the debug output.
#define DNW_WARNING(...)                                                        \
    do {                                                                        \
        if (m_Logger)                                                           \
            CLogger::Warning(m_Logger, __VA_ARGS__);                            \
        else                                                                    \
            qDebug().noquote() << QString::asprintf(__VA_ARGS__).trimmed();     \
    } while (0)

namespace {

// The caller keeps storage alive, so the pointer stays valid for the whole logging call it is
// passed to.
const char* text(const QString& value, QByteArray& storage)
{
    storage = value.toUtf8();
    return storage.constData();
}

} // namespace

DataNetworkWorker::DataNetworkWorker(QObject* parent, quint16 managePort)
    : QObject(parent)
    , m_ManagePort(managePort)
{
    // Started here so that Now() and deadlines are meaningful even before Bind.
    m_Clock.start();
    connect(&m_CheckTimer, &QTimer::timeout, this, &DataNetworkWorker::onTimerCheckPackets);
}

DataNetworkWorker::~DataNetworkWorker() = default;

// Safe to call again: sockets already bound are left as they are and UniqueConnection stops
// duplicate readyRead connections, so a second call only updates the remote address and restarts
// the clock and check timer.
bool DataNetworkWorker::Bind(QString remoteHost, int remotePort, QString localHost, int localPort)
{
    m_RemoteHost = remoteHost;
    m_RemotePort = remotePort;
    m_RemoteAddress = QHostAddress(remoteHost);
    // An unusable remote address is only warned about here; Send later skips every datagram while
    // it stays unusable.
    if (m_RemoteAddress.isNull() || remotePort <= 0 || remotePort > 65535) {
        QByteArray host;
        DNW_WARNING("DataNetworkWorker: адрес классификатора '%s:%d' не годится для отправки\n",
                    text(remoteHost, host), remotePort);
    }
    m_Clock.restart();
    m_CheckTimer.start(CheckIntervalMs);

    const QHostAddress local(localHost);

    bool mainBound = m_MainSocket.state() == QAbstractSocket::BoundState;
    // A negative or too large local port leaves the main socket unbound, and Bind then returns
    // false.
    if (!mainBound && localPort >= 0 && localPort <= 65535)
        mainBound = m_MainSocket.bind(local, quint16(localPort));
    if (mainBound)
        connect(&m_MainSocket, &QUdpSocket::readyRead, this, &DataNetworkWorker::onMainSocketData,
                Qt::UniqueConnection);
    else
        qDebug().noquote() << QStringLiteral("UDP основного сокета не сбиндился!");

    bool manageBound = m_ManageSocket.state() == QAbstractSocket::BoundState;
    if (!manageBound)
        manageBound = m_ManageSocket.bind(local, m_ManagePort);
    if (manageBound)
        connect(&m_ManageSocket, &QUdpSocket::readyRead, this, &DataNetworkWorker::onManageSocketData,
                Qt::UniqueConnection);
    else
        qDebug().noquote() << QStringLiteral("UDP вспомогательного сокета не сбиндился!");

    return mainBound && manageBound;
}

void DataNetworkWorker::SetClock(Clock clock)
{
    m_ExternalClock = std::move(clock);
}

qint64 DataNetworkWorker::Now() const
{
    // An injected clock replaces the elapsed timer for every deadline and overdue check.
    return m_ExternalClock ? m_ExternalClock() : m_Clock.elapsed();
}

quint16 DataNetworkWorker::mainPort() const
{
    return m_MainSocket.state() == QAbstractSocket::BoundState ? m_MainSocket.localPort() : 0;
}

quint16 DataNetworkWorker::managePort() const
{
    return m_ManageSocket.state() == QAbstractSocket::BoundState ? m_ManageSocket.localPort() : 0;
}

qint32 DataNetworkWorker::SampleToWire(double value)
{
    // Microvolt-style scaling by a million, truncated toward zero: 1.5 becomes 1500000 and
    // -0.0000025 becomes -2.
    const double product = value * 1000000.0;
    // Written so that NaN fails the test too; converting an out-of-range double is undefined.
    if (!(product > -2147483649.0 && product < 2147483648.0))
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(product);
}

QByteArray DataNetworkWorker::BuildRequest(quint32 packetNumber, const QList<int>& stimulusIds, quint8 type0,
                                           quint8 type1, const QVector<SampleRow>* rows, int zeroRows)
{
    // Control packets pass no rows but a count, so their body is that many all-zero rows.
    const int rowCount = rows ? rows->size() : zeroRows;
    QByteArray bytes(HeaderSize + RowSize * rowCount, '\0');
    uchar* out = reinterpret_cast<uchar*>(bytes.data());

    qToLittleEndian<quint32>(packetNumber, out);
    for (int i = 0; i < MaxStimulusIds; ++i) {
        // Ids are cut to 16 bits (70000 goes out as 4464); unused slots are 0xFFFF.
        const quint16 slot = i < stimulusIds.size() ? quint16(quint32(stimulusIds.at(i)) & 0xFFFFu) : 0xFFFFu;
        qToLittleEndian<quint16>(slot, out + 4 + 2 * i);
    }
    // The two type bytes form a little-endian word: 300 splits into 0x2C then 0x01 and is read
    // back as 300.
    out[44] = type0;
    out[45] = type1;

    if (rows) {
        uchar* sample = out + HeaderSize;
        for (const SampleRow& row : *rows) {
            for (int i = 0; i < 8; ++i, sample += 4)
                qToLittleEndian<qint32>(SampleToWire(row[size_t(i)]), sample);
        }
    }
    return bytes;
}

void DataNetworkWorker::SendEegBlock(WebService* http, StimulusEpoch* block)
{
    if (!block)
        return;
    // MaxRows is (65507 - 46) / 32 = 2045, so the largest request is 46 + 2045*32 = 65486 bytes.
    if (block->rows.size() > MaxRows) {
        DNW_WARNING("DataNetworkWorker: эпоха из %d строк не помещается в пакет, не отправлена\n",
                    block->rows.size());
        return;
    }
    // Pre-increment: the first packet is numbered 1, and after 0xFFFFFFFF the counter wraps to 0.
    const quint32 number = ++m_PacketCounter;
    Dispatch(http, number,
             BuildRequest(number, block->stimulusIds, block->packetType[0], block->packetType[1], &block->rows, 0),
             PendingPacket::EegBlock);
}

void DataNetworkWorker::SendControlPacket(WebService* http, int rows)
{
    SendControl(http, rows, ChatResetType, PendingPacket::ChatReset);
}

void DataNetworkWorker::SendResetPacket(WebService* http, int rows)
{
    SendControl(http, rows, ResetType, PendingPacket::CalibrationReset);
}

void DataNetworkWorker::SendResultsRequest(WebService* http, int rows)
{
    SendControl(http, rows, ResultsRequestType, PendingPacket::ResultsRequest);
}

void DataNetworkWorker::SendControl(WebService* http, int rows, quint16 typeWord, int kind)
{
    if (rows < 0 || rows > MaxRows) {
        DNW_WARNING("DataNetworkWorker: управляющий пакет из %d строк не отправлен\n", rows);
        return;
    }
    const quint32 number = ++m_PacketCounter;
    Dispatch(http, number, BuildRequest(number, {}, quint8(typeWord & 0xFF), quint8(typeWord >> 8), nullptr, rows),
             kind);
}

void DataNetworkWorker::Dispatch(WebService* http, quint32 packetNumber, QByteArray bytes, int kind)
{
    if (http) {
        // The server client answers through its own signals; nothing waits here.
        http->RequestClassification(bytes);
        return;
    }

    // At the cap the oldest entry is forgotten, so a later reply to it is ignored by HandleReply.
    if (m_PendingPackets.size() >= MaxPendingPackets) {
        DNW_WARNING("DataNetworkWorker: слишком много пакетов без ответа, пакет %u забыт\n",
                    m_PendingPackets.constFirst().packetNumber);
        m_PendingPackets.removeFirst();
    }
    PendingPacket packet;
    packet.packetNumber = packetNumber;
    // With the default interval of 1000 ms, a packet sent at Now() = 5000 becomes overdue on the
    // first check after 6000.
    packet.deadline = Now() + m_ResendInterval;
    packet.kind = kind;
    packet.bytes = bytes;
    m_PendingPackets.append(packet);

    Send(packetNumber, bytes);
}

void DataNetworkWorker::Send(quint32 packetNumber, const QByteArray& bytes)
{
    if (m_RemoteAddress.isNull() || m_RemotePort <= 0 || m_RemotePort > 65535)
        return;
    // A short write is only logged; the packet stays pending and, if its kind is resent, goes out
    // again at its deadline.
    if (m_MainSocket.writeDatagram(bytes, m_RemoteAddress, quint16(m_RemotePort)) != bytes.size()) {
        QByteArray error;
        DNW_WARNING("DataNetworkWorker: пакет %u не отправлен: %s\n", packetNumber,
                    text(m_MainSocket.errorString(), error));
    }
}

bool DataNetworkWorker::DropPending(int packetNumber)
{
    return DropPendingNumber(quint32(packetNumber));
}

bool DataNetworkWorker::DropPendingNumber(quint32 packetNumber)
{
    // Searches from the newest entry, the most likely one to be answered.
    for (int i = m_PendingPackets.size() - 1; i >= 0; --i) {
        if (m_PendingPackets.at(i).packetNumber == packetNumber) {
            m_PendingPackets.remove(i);
            return true;
        }
    }
    return false;
}

void DataNetworkWorker::onMainSocketData()
{
    while (m_MainSocket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_MainSocket.receiveDatagram();
        if (!datagram.isValid())
            break;
        HandleMainDatagram(datagram.senderAddress(), datagram.data());
    }
}

void DataNetworkWorker::HandleMainDatagram(const QHostAddress& sender, const QByteArray& data)
{
    // Replies count only from the configured classifier; an IPv4 sender seen as an IPv4-mapped
    // IPv6 address still matches.
    if (!sender.isEqual(m_RemoteAddress, QHostAddress::ConvertV4MappedToIPv4)) {
        QByteArray from;
        DNW_WARNING("DataNetworkWorker: датаграмма от чужого адреса %s отброшена\n", text(sender.toString(), from));
        return;
    }
    // Each datagram stands alone: a malformed one is dropped whole so that it can never
    // shift or forge the replies that follow it.
    if (data.isEmpty() || data.size() % ReplySize != 0) {
        DNW_WARNING("DataNetworkWorker: ответ длиной %d байт отброшен\n", data.size());
        return;
    }
    // One datagram may carry several replies back to back: 92 bytes are handled as two 46-byte
    // replies.
    for (int offset = 0; offset < data.size(); offset += ReplySize)
        HandleReply(reinterpret_cast<const uchar*>(data.constData()) + offset);
}

void DataNetworkWorker::HandleReply(const uchar* reply)
{
    // Replies to unknown numbers, repeats and replies to packets already dropped or forgotten are
    // ignored, so each packet is acted on at most once.
    if (!DropPendingNumber(qFromLittleEndian<quint32>(reply)))
        return;

    const qint16 value = qFromLittleEndian<qint16>(reply + 44);
    // -100 is the acknowledgement value without a choice.
    if (value == -100) {
        emit classificatonOk();
    } else if (value <= -200) {
        // Values of -200 and below carry the two calibration figures: -4512 gives 4312, so cl0 is
        // 43 and cl1 is 12.
        const int figures = -int(value) - 200;
        emit calibrationEnd(figures / 100, figures % 100);
    } else {
        QMap<int, int> map;
        // Any other value is given to each listed id up to the first negative slot, so 0xFFFF ends
        // the list; a reply with no ids emits nothing.
        for (int i = 0; i < MaxStimulusIds; ++i) {
            const qint16 id = qFromLittleEndian<qint16>(reply + 4 + 2 * i);
            if (id < 0)
                break;
            map.insert(id, value);
        }
        if (!map.isEmpty())
            emit newClassificationData(map);
    }
}

void DataNetworkWorker::onManageSocketData()
{
    while (m_ManageSocket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_ManageSocket.receiveDatagram();
        if (!datagram.isValid())
            break;
        HandleManageDatagram(datagram.senderAddress(), datagram.data());
    }
}

void DataNetworkWorker::HandleManageDatagram(const QHostAddress& sender, const QByteArray& data)
{
    // Only programs on this machine may pick a cell.
    if (!sender.isLoopback() && !sender.isEqual(m_ManageSocket.localAddress(), QHostAddress::ConvertV4MappedToIPv4)) {
        QByteArray from;
        DNW_WARNING("DataNetworkWorker: управляющая датаграмма от %s отброшена\n", text(sender.toString(), from));
        return;
    }
    // Only the first two bytes are read, as a little-endian cell id; anything shorter is ignored
    // and anything longer is ignored past them.
    if (data.size() < 2)
        return;
    const qint16 id = qFromLittleEndian<qint16>(reinterpret_cast<const uchar*>(data.constData()));
    QMap<int, int> map;
    // 100 gives the chosen cell the same value a classifier reply of 100 would.
    map.insert(id, 100);
    emit newClassificationData(map);
}

void DataNetworkWorker::onTimerCheckPackets()
{
    const qint64 now = Now();
    // Backwards, so that removing an EEG block does not skip the entry after it.
    for (int i = m_PendingPackets.size() - 1; i >= 0; --i) {
        PendingPacket& packet = m_PendingPackets[i];
        // A packet becomes overdue only once its deadline is strictly in the past.
        if (packet.deadline >= now)
            continue;
        switch (packet.kind) {
        case PendingPacket::EegBlock:
            m_PendingPackets.remove(i);
            break;
        case PendingPacket::CalibrationReset:
        case PendingPacket::ResultsRequest:
            packet.deadline = now + m_ResendInterval;
            Send(packet.packetNumber, packet.bytes);
            break;
        // Chat resets are never resent or dropped here; only an answer or the MaxPendingPackets
        // cap removes them.
        default:
            break;
        }
    }
}

QStringList DataNetworkWorker::GetLocalAddresses()
{
    QStringList addresses;
    const QList<QHostAddress> all = QNetworkInterface::allAddresses();
    for (const QHostAddress& address : all) {
        // IPv6 addresses are left out of the list.
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            addresses.append(address.toString());
    }
    return addresses;
}
