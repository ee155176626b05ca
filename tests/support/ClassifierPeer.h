#pragma once

#include "common/services/ClassifierServiceProtocol.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QUdpSocket>
#include <QVector>

#include <functional>

// The classification service on 127.0.0.1 for tests and benchmarks: parses and records every
// request datagram and answers it the way it is told (or not at all).
class ClassifierPeer : public QObject
{
    Q_OBJECT

public:
    // Returns the datagrams to send back for one request, in order.
    using Responder = std::function<QList<QByteArray>(const ClassifierRequest&)>;

    explicit ClassifierPeer(QObject* parent = nullptr);

    bool listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 port() const { return m_Socket.localPort(); }
    QHostAddress address() const { return m_Socket.localAddress(); }

    void answerNothing();
    // The request's own ids with the value.
    void answerCell(qint16 value);
    void answerCell(const QList<int>& ids, qint16 value);
    void answerAccept();
    void answerCalibrationEnd(int cl0, int cl1);
    // A whole calibration: the reset accepted, the epochs unanswered, the results request
    // answered with the two figures.
    void answerCalibration(int cl0, int cl1);
    void answerGarbage(const QByteArray& bytes);
    void answerWith(Responder responder);

    const QList<ClassifierRequest>& requests() const { return m_Requests; }
    bool waitForRequests(int count, int timeoutMs = 5000);
    void clear() { m_Requests.clear(); }

    // Sends a datagram to whoever sent the last request.
    bool sendToLink(const QByteArray& bytes);

    static QByteArray reply(quint32 packetNumber, const QList<int>& ids, qint16 value);
    static ClassifierRequest parse(const QByteArray& bytes);
    // Sends from a socket bound to `from`; false when this machine cannot bind that address.
    static bool sendFrom(const QHostAddress& from, const QByteArray& bytes, const QHostAddress& to, quint16 toPort);

signals:
    void requestReceived(int index);

private slots:
    void onReadyRead();

private:
    QUdpSocket m_Socket;
    Responder m_Responder;
    QList<ClassifierRequest> m_Requests;
};
