/*
 * Stands in for the classification service over UDP. Once listen binds the socket, readyRead
 * drives onReadyRead, which parses each datagram into a ClassifierRequest and stamps its sender
 * address and port. It then appends the request to m_Requests, sends whatever the current
 * m_Responder returns, and emits requestReceived. Each answer* method replaces m_Responder, so the
 * latest call decides how later requests are answered, and a null responder records without
 * replying. waitForRequests spins the event loop until enough requests have arrived, and
 * sendToLink writes to the sender of the last one.
 */
#include "ClassifierPeer.h"

#include <QNetworkDatagram>
#include <QtTest>

ClassifierPeer::ClassifierPeer(QObject* parent)
    : QObject(parent)
{
    // Requests are only received while an event loop runs, for example inside waitForRequests.
    connect(&m_Socket, &QUdpSocket::readyRead, this, &ClassifierPeer::onReadyRead);
}

bool ClassifierPeer::listen(const QHostAddress& address, quint16 port)
{
    return m_Socket.bind(address, port);
}

void ClassifierPeer::answerNothing()
{
    m_Responder = nullptr;
}

void ClassifierPeer::answerCell(qint16 value)
{
    // Echoes back the stimulus ids the request itself carried, each reply tagged with the
    // request's packet number.
    m_Responder = [value](const ClassifierRequest& request) {
        return QList<QByteArray>{reply(request.packetNumber, request.stimulusIds(), value)};
    };
}

void ClassifierPeer::answerCell(const QList<int>& ids, qint16 value)
{
    m_Responder = [ids, value](const ClassifierRequest& request) {
        return QList<QByteArray>{reply(request.packetNumber, ids, value)};
    };
}

void ClassifierPeer::answerAccept()
{
    answerCell(QList<int>{}, -100);
}

void ClassifierPeer::answerCalibrationEnd(int cl0, int cl1)
{
    // For example, cl0 = 3 and cl1 = 7 give -(200 + 300 + 7) = -507.
    answerCell(QList<int>{}, qint16(-(200 + cl0 * 100 + cl1)));
}

void ClassifierPeer::answerCalibration(int cl0, int cl1)
{
    m_Responder = [cl0, cl1](const ClassifierRequest& request) {
        // Only the low byte of typeWord picks the reply. 100 gets the -100 accept, 200 gets the
        // calibration figures, and any other type gets an empty list, so no datagram is sent.
        const int type = request.typeWord & 0xFF;
        if (type == 100)
            return QList<QByteArray>{reply(request.packetNumber, {}, -100)};
        if (type == 200)
            return QList<QByteArray>{reply(request.packetNumber, {}, qint16(-(200 + cl0 * 100 + cl1)))};
        return QList<QByteArray>{};
    };
}

void ClassifierPeer::answerGarbage(const QByteArray& bytes)
{
    m_Responder = [bytes](const ClassifierRequest&) { return QList<QByteArray>{bytes}; };
}

void ClassifierPeer::answerWith(Responder responder)
{
    m_Responder = std::move(responder);
}

bool ClassifierPeer::waitForRequests(int count, int timeoutMs)
{
    // qWaitFor processes events while it waits, which lets onReadyRead record requests. It returns
    // false if the count is not reached within timeoutMs.
    return QTest::qWaitFor([&] { return m_Requests.size() >= count; }, timeoutMs);
}

bool ClassifierPeer::sendToLink(const QByteArray& bytes)
{
    // Before any request arrives there is no sender to reply to.
    if (m_Requests.isEmpty())
        return false;
    const ClassifierRequest& last = m_Requests.constLast();
    // Success means the whole datagram went out; an error returns -1, which never equals the size.
    return m_Socket.writeDatagram(bytes, last.sender, last.senderPort) == bytes.size();
}

QByteArray ClassifierPeer::reply(quint32 packetNumber, const QList<int>& ids, qint16 value)
{
    return ClassifierServiceProtocol::reply(packetNumber, ids, value);
}

ClassifierRequest ClassifierPeer::parse(const QByteArray& bytes)
{
    return ClassifierServiceProtocol::parse(bytes);
}

bool ClassifierPeer::sendFrom(const QHostAddress& from, const QByteArray& bytes, const QHostAddress& to,
                              quint16 toPort)
{
    QUdpSocket socket;
    // Port 0 lets the system choose a free port. The bind fails when `from` is not an address of
    // this machine.
    if (!socket.bind(from, 0))
        return false;
    return socket.writeDatagram(bytes, to, toPort) == bytes.size();
}

void ClassifierPeer::onReadyRead()
{
    while (m_Socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_Socket.receiveDatagram();
        // Stops draining instead of recording an empty request.
        if (!datagram.isValid())
            break;
        ClassifierRequest request = parse(datagram.data());
        request.sender = datagram.senderAddress();
        request.senderPort = quint16(datagram.senderPort());
        m_Requests << request;
        // Answers go out before requestReceived is emitted, so connected slots run after the
        // replies are sent.
        if (m_Responder) {
            for (const QByteArray& answer : m_Responder(request))
                m_Socket.writeDatagram(answer, request.sender, request.senderPort);
        }
        // The index is the request's position in m_Requests, which starts again at 0 after
        // clear().
        emit requestReceived(m_Requests.size() - 1);
    }
}
