#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QString>
#include <QTimer>
#include <QUdpSocket>
#include <QVector>

#include "common/services/StimulusEpoch.h"

#include <functional>

class CLogger;
class WebService;

// A sent UDP request that still waits for the classifier's reply.
struct PendingPacket
{
    // What the check does with an overdue packet depends on its kind.
    enum Kind {
        EegBlock = 0,          // dropped, never resent
        CalibrationReset = 1,  // resent until answered (operator console)
        ResultsRequest = 2,    // resent until answered (operator console)
        ChatReset = 3,         // left pending until answered
    };

    quint32 packetNumber = 0;
    qint64 deadline = 0;
    int kind = EegBlock;
    QByteArray bytes;
};

// The link to the classification service over UDP: sends each epoch's EEG as one datagram,
// keeps it until answered, and turns the replies and the cell ids of the management port
// into signals. Owned by the main window (or the console's calibration form).
class DataNetworkWorker : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 DefaultManagePort = 9992;
    static constexpr int CheckIntervalMs = 100;
    static constexpr int HeaderSize = 46;
    static constexpr int ReplySize = 46;
    static constexpr int RowSize = 32;
    static constexpr int MaxStimulusIds = 20;
    // The largest payload one UDP datagram can carry.
    static constexpr int MaxDatagramSize = 65507;
    static constexpr int MaxRows = (MaxDatagramSize - HeaderSize) / RowSize;
    // Control packets of the chat client stay until answered; a silent classifier must not
    // make the list grow for ever.
    static constexpr int MaxPendingPackets = 256;

    static constexpr quint16 ResetType = 100;
    static constexpr quint16 ResultsRequestType = 200;
    static constexpr quint16 ChatResetType = 300;

    // Milliseconds on a monotonic clock.
    using Clock = std::function<qint64()>;

    explicit DataNetworkWorker(QObject* parent = nullptr, quint16 managePort = DefaultManagePort);
    ~DataNetworkWorker() override;

    bool Bind(QString remoteHost, int remotePort, QString localHost, int localPort);

    void SendEegBlock(WebService* http, StimulusEpoch* block);
    void SendControlPacket(WebService* http, int rows);
    // The calibration's two control packets (type 100 opens it, 200 asks for the result); over
    // UDP each is resent every second until the classifier answers it.
    void SendResetPacket(WebService* http, int rows);
    void SendResultsRequest(WebService* http, int rows);

    bool DropPending(int packetNumber);

    // Every IPv4 address of this machine as text, in the order the system lists them; the
    // console offers them as the local address of the link.
    static QStringList GetLocalAddresses();

    void SetLogger(CLogger* logger) { m_Logger = logger; }
    // Replaces the monotonic clock, so that resend and drop timing can be driven by hand.
    void SetClock(Clock clock);

    int pendingCount() const { return m_PendingPackets.size(); }
    // The ports actually bound (useful when 0 asked the system for a free one); 0 when unbound.
    quint16 mainPort() const;
    quint16 managePort() const;

signals:
    void classificatonOk();
    void calibrationEnd(int cl0, int cl1);
    void newClassificationData(QMap<int, int> mapdata);

public slots:
    void onMainSocketData();
    void onManageSocketData();
    void onTimerCheckPackets();

public:
    // One datagram as each socket delivers it, with its sender.
    void HandleMainDatagram(const QHostAddress& sender, const QByteArray& data);
    void HandleManageDatagram(const QHostAddress& sender, const QByteArray& data);

protected:
    // Sends a request of zero rows with the given type word; the console's control packets
    // go through here as well, each with its own kind.
    void SendControl(WebService* http, int rows, quint16 typeWord, int kind);

private:
    static qint32 SampleToWire(double value);
    static QByteArray BuildRequest(quint32 packetNumber, const QList<int>& stimulusIds, quint8 type0,
                                   quint8 type1, const QVector<SampleRow>* rows, int zeroRows);
    void Dispatch(WebService* http, quint32 packetNumber, QByteArray bytes, int kind);
    void Send(quint32 packetNumber, const QByteArray& bytes);
    bool DropPendingNumber(quint32 packetNumber);
    void HandleReply(const uchar* reply);
    qint64 Now() const;

    QUdpSocket m_MainSocket;
    QUdpSocket m_ManageSocket;
    QString m_RemoteHost;
    int m_RemotePort = 0;
    QHostAddress m_RemoteAddress;
    quint16 m_ManagePort = DefaultManagePort;
    QTimer m_CheckTimer;
    QElapsedTimer m_Clock;
    Clock m_ExternalClock;
    QVector<PendingPacket> m_PendingPackets;
    // Unsigned: the number goes on the wire as an unsigned 32-bit value and may wrap.
    quint32 m_PacketCounter = 0;
    int m_ResendInterval = 1000;
    CLogger* m_Logger = nullptr;
};
