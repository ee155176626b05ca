/*
 * Plays the classification service over UDP on loopback. onReadyRead drains the pending datagrams,
 * parses each one, lets answer() choose the reply and emits a line describing it. answer() keeps
 * the count of cycles, the cells lit in the current cycle and every cell flashed since the last
 * reset or choice. Once m_ChooseEvery cycles have passed, it draws one flashed cell through
 * m_Random, replies with that cell and starts counting again.
 */
#include "client/tools/DemoClassifier.h"

#include <QNetworkDatagram>
#include <QRandomGenerator>

#include <algorithm>

namespace {

// Joins the ids with spaces for the log line; for example {3, 7} gives "3 7", and an empty list
// gives "none".
QString idsText(const QList<int>& ids)
{
    if (ids.isEmpty())
        return QStringLiteral("none");
    QStringList parts;
    for (int id : ids)
        parts << QString::number(id);
    return parts.join(QLatin1Char(' '));
}

} // namespace

DemoClassifier::DemoClassifier(int chooseEvery, QObject* parent)
    : QObject(parent)
    , m_ChooseEvery(qMax(0, chooseEvery))
    , m_Random([](int bound) { return int(QRandomGenerator::global()->bounded(bound)); })
{
    connect(&m_Socket, &QUdpSocket::readyRead, this, &DemoClassifier::onReadyRead);
}

bool DemoClassifier::listen(quint16 port)
{
    // Not shared, so that a port someone else holds counts as taken.
    if (m_Socket.bind(QHostAddress::LocalHost, port, QUdpSocket::DontShareAddress))
        return true;
    // Port 0 already asked for any free port, so a failure there is final.
    return port != 0 && m_Socket.bind(QHostAddress::LocalHost, 0, QUdpSocket::DontShareAddress);
}

void DemoClassifier::forgetCycles()
{
    m_Cycles = 0;
    m_CycleCells.clear();
    m_Flashed.clear();
}

QByteArray DemoClassifier::answer(const ClassifierRequest& request, QString* line)
{
    const QString head = QStringLiteral("#%1 ").arg(request.packetNumber);
    if (request.bytes.size() < ClassifierServiceProtocol::HeaderSize || !request.wellFormed) {
        *line = head + QStringLiteral("malformed datagram of %1 bytes: not answered").arg(request.bytes.size());
        return QByteArray();
    }

    if (request.typeWord == ClassifierServiceProtocol::ChatResetType) {
        forgetCycles();
        *line = head + QStringLiteral("reset (%1 rows): accepted").arg(request.rows.size());
        return ClassifierServiceProtocol::reply(request.packetNumber, {}, ClassifierServiceProtocol::Accepted);
    }

    const QList<int> ids = request.stimulusIds();
    // Example: epochs lighting {1,2}, {3,4}, then {1,3}. The third relights 1, so m_Cycles becomes
    // 1 and the new cycle starts with {1,3}.
    if (std::any_of(ids.begin(), ids.end(), [this](int id) { return m_CycleCells.contains(id); })) {
        ++m_Cycles;
        m_CycleCells.clear();
    }
    m_CycleCells += ids;
    for (int id : ids) {
        // A reply value below 0 would read as an acknowledgement or a calibration result.
        if (id <= 0x7FFF && !m_Flashed.contains(id))
            m_Flashed.append(id);
    }

    const QString epoch = head + QStringLiteral("epoch of %1 rows, cells %2: ").arg(request.rows.size()).arg(idsText(ids));
    // With m_ChooseEvery 8, the choice is made on the epoch that raises m_Cycles to 8 by
    // relighting a cell. That epoch's own cells are already in m_Flashed.
    if (m_ChooseEvery > 0 && m_Cycles >= m_ChooseEvery && !m_Flashed.isEmpty()) {
        // qBound keeps a replaced random function that returns a value out of range on a valid
        // index.
        const int cell = m_Flashed.at(qBound(0, m_Random(m_Flashed.size()), m_Flashed.size() - 1));
        *line = epoch + QStringLiteral("chose cell %1 after %2 cycles").arg(cell).arg(m_Cycles);
        forgetCycles();
        return ClassifierServiceProtocol::reply(request.packetNumber, {cell}, qint16(cell));
    }
    *line = epoch + QStringLiteral("accepted (cycle %1)").arg(m_Cycles + 1);
    return ClassifierServiceProtocol::reply(request.packetNumber, {}, ClassifierServiceProtocol::Accepted);
}

void DemoClassifier::onReadyRead()
{
    while (m_Socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_Socket.receiveDatagram();
        // An invalid datagram stops the draining for this call.
        if (!datagram.isValid())
            break;
        ClassifierRequest request = ClassifierServiceProtocol::parse(datagram.data());
        request.sender = datagram.senderAddress();
        request.senderPort = quint16(datagram.senderPort());
        QString line;
        const QByteArray reply = answer(request, &line);
        // Malformed requests get no reply but still produce a line.
        if (!reply.isEmpty())
            m_Socket.writeDatagram(reply, request.sender, request.senderPort);
        emit answered(line);
    }
}
