#pragma once

#include "common/eeg/BaseEegDevice.h"
#include "common/eeg/devices/NeuroPlayRecord.h"
#include "common/eeg/devices/NeuroPlayReply.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QElapsedTimer>
#include <QTcpSocket>

// The eight-channel NeuroPlay headset through the NeuroPlay service, a local program that
// answers plain HTTP requests with JSON: one short connection per request, "/getdata" polled
// for samples. Created and owned by VexoEegDevice (type 9); polled on the GUI thread.
class NeuroPlayDeviceV1 : public BaseEegDevice
{
    Q_OBJECT

public:
    static constexpr quint16 DefaultPort = 336;
    static constexpr int ConnectTimeoutMs = 2000;
    static constexpr int FirstBytesTimeoutMs = 2000;
    static constexpr int ReplyTimeoutMs = 5000;

    static const QByteArray InfoRequest;
    static const QByteArray StatesRequest;
    static const QByteArray LastStateRequest;
    static const QByteArray DataRequest;

    // `port` is the service's; only tests reach a service elsewhere.
    explicit NeuroPlayDeviceV1(VexoEegDevice* owner, quint16 port = DefaultPort);
    ~NeuroPlayDeviceV1() override;

    bool ConnectToHost(const QString& address) override;
    void Stop() override;
    void UpdateBatteryStatus() override;
    void UpdateData() override;
    void SetDefaultEdfData() override;
    int GetSampleRate() override;
    const EdfChannelInfo* GetChannelsInfo(int* count) override;
    void FlushRecord() override;
    void ClearBuffers() override;

private slots:
    void slot_OnSocketConnected();
    void slot_OnSocketDisconnected();
    void slot_OnSocketError(QAbstractSocket::SocketError socketError);
    void slot_OnNewDataOnSocket();

private:
    // Opens a new connection for `request`, dropping the previous one; the request is written
    // once the connection stands and the reply is taken in as it arrives.
    void BeginRequest(const QByteArray& request);
    // One request of the start, awaited with the socket's own waits; false when the service
    // was not reached, did not take the request whole or did not answer in time.
    bool SendRequestAndWait(const QByteArray& request);
    void ParseData(const QByteArray& body);
    void Disconnect();

    QTcpSocket m_Socket;
    QString m_Host;
    const quint16 m_Port;
    bool m_ReplyReceived = true;
    bool m_RequestWritten = false;
    bool m_BytesArrived = false;
    QByteArray m_PendingRequest;
    NeuroPlayReplyReader m_Reply;
    QElapsedTimer m_RequestTimer;
    int m_BatteryLevel = 0;
    int m_SampleRate = NeuroPlayRecord::RowsPerRecord;
    NeuroPlayRecord m_Record;
};
