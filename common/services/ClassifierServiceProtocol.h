#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QVector>

#include <array>

// One request datagram as the classification service sees it.
struct ClassifierRequest
{
    QByteArray bytes;
    QHostAddress sender;
    quint16 senderPort = 0;
    // 46 bytes plus whole rows of 32.
    bool wellFormed = false;
    quint32 packetNumber = 0;
    std::array<quint16, 20> idSlots{};
    quint16 typeWord = 0;
    QVector<std::array<qint32, 8>> rows;

    // The slots up to the first 0xFFFF.
    QList<int> stimulusIds() const;
};

// The classification service's side of the classifier datagrams: reads a request, writes a
// reply. Written apart from DataNetworkWorker on purpose, so that the test peer and the demo
// classifier hold the link to the datagrams themselves rather than to its own code.
class ClassifierServiceProtocol
{
public:
    static constexpr int HeaderSize = 46;
    static constexpr int RowSize = 32;
    static constexpr int ReplySize = 46;
    static constexpr int IdSlots = 20;
    // The chat client's control packet, sent as each flashing cycle resumes.
    static constexpr quint16 ChatResetType = 300;
    // The reply value by which the service acknowledges a packet without choosing.
    static constexpr qint16 Accepted = -100;

    static ClassifierRequest parse(const QByteArray& bytes);
    // The listed ids (at most 20 go out; 0xFFFF fills the rest) with the value.
    static QByteArray reply(quint32 packetNumber, const QList<int>& ids, qint16 value);
};
