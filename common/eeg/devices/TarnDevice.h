#pragma once

#include "common/eeg/BaseEegDevice.h"
#include "common/eeg/devices/StreamFaultBurst.h"
#include "common/eeg/devices/TarnBlockSchedule.h"
#include "common/eeg/devices/TarnCrc32.h"
#include "common/eeg/devices/TarnStreamBuffer.h"
#include "common/eeg/devices/TarnVariant.h"
#include "common/platform/BackgroundFileSync.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QVector>

#include <functional>

// The eight-channel Tarn headset over TCP: starts its stream, checks every framed packet,
// turns each 0.1 s block into samples for the facade and records the headset's own BDF
// header and blocks. Created and owned by VexoEegDevice (type 4); polled on the GUI thread.
class TarnDevice : public BaseEegDevice
{
    Q_OBJECT

public:
    static constexpr quint16 DefaultPort = 12345;
    static constexpr int ConnectTimeoutMs = 10000;
    static constexpr int FirstBytesTimeoutMs = 6000;
    // Every block holds 0.1 s at every rate.
    static constexpr int BlockMs = TarnBlockSchedule::BlockMs;

    // Milliseconds on a monotonic clock.
    using Clock = std::function<qint64()>;

    // `port` is the headset's; only tests reach a headset elsewhere.
    explicit TarnDevice(VexoEegDevice* owner, quint16 port = DefaultPort);
    ~TarnDevice() override;

    bool ConnectToHost(const QString& address) override;
    void Stop() override;
    bool StartRecord(const QString& file, const QString& patientId) override;
    bool StartImpedanceCheck(const QSet<int>& channels) override;
    void StopImpedanceCheck() override;
    void UpdateBatteryStatus() override;
    void UpdateData() override;
    void SetSampleRate(int hz) override;
    int GetSampleRate() override;
    void Synchronize() override;
    const EdfChannelInfo* GetChannelsInfo(int* count) override;
    void FlushRecord() override;

    void SendStartCommand();
    // Checks the first `length` bytes of `data`, which the caller holds, as one packet of
    // `expectedType`; 0 or the code of the first fault (TarnPacket::Check).
    int CheckPacket(const char* data, int length, const int& expectedType);
    // Bytes from the headset as one poll reads them: appended to the stream, then every
    // whole packet in it is checked and decoded.
    void Receive(const QByteArray& chunk);
    // Replaces the monotonic clock that times the arrivals, so that tests and the fuzzer drive
    // it; the stream's timing starts again from it.
    void SetClock(Clock clock);

    int RecordCount() const { return m_RecordCount; }
    int BatteryPercent() const { return m_BatteryPercent; }
    QByteArray TimeSync() const { return m_TimeSync; }
    QByteArray Header() const { return m_Header; }

protected:
    TarnDevice(VexoEegDevice* owner, const TarnVariant& variant, int montage, quint16 port);

    // The signal table of a model; the cardio signals sit before the annotations.
    static QVector<EdfChannelInfo> BuildChannelTable(bool withCardioSignals);

    void ParseBlock(const char* block, const int& length);

private slots:
    void slot_OnSocketDisconnected();
    void slot_OnSocketError(QAbstractSocket::SocketError socketError);
    void slot_OnNewDataOnSocket();

private:
    void ProcessData();
    void ProcessPackets();
    void LogDataFault(int code, int skipped, quint8 counter, quint8 prevCounter);
    // Before the block of an accepted packet with `counter`: false for a repeat of the last
    // block, which is dropped; otherwise the last block stands in once for each block the counter
    // says was lost, when the stream's schedule leaves room for them, and true.
    bool TakeCounter(quint8 counter, const QByteArray& block);
    void StandInForLostBlocks(int lost, int standIns);
    void LogCounterStep(const char* what, quint8 counter) const;
    qint64 Now() const;
    // Writes one block as a data record; a short write is cut back to the last whole record.
    void WriteRecord(const char* block, int length);
    void WriteRecordCount();

    const TarnVariant m_Variant;
    const quint16 m_Port;
    int m_TimeSyncSize = 40;
    int m_BlockSize = 0;
    int m_HeaderSize = 0;
    QTcpSocket m_Socket;
    TarnStreamBuffer m_StreamBuffer;
    TarnCrc32Window m_CrcWindow;
    StreamFaultBurst m_HeaderFaults{"header"};
    StreamFaultBurst m_DataFaults{"data"};
    QByteArray m_LastBlock;
    QByteArray m_TimeSync;
    QByteArray m_Header;
    QFile m_RecordFile;
    // Syncs the recording to the disk off the GUI thread that polls the headset.
    BackgroundFileSync m_RecordSync;
    quint8 m_PrevCounter = 0;
    QElapsedTimer m_Elapsed;
    Clock m_Clock;
    // The stream's time since the last start command: what a gap in the counters is taken for.
    TarnBlockSchedule m_Schedule;
    // When the read being processed arrived.
    qint64 m_ArrivedAt = 0;
    bool m_HeaderPending = false;
    int m_RecordCount = 0;
    qint64 m_RecordHeaderSize = 0;
    int m_BatteryPercent = 0;
    int m_SampleRate = 500;
    int m_ImpedanceMask = 0;
    int m_Montage = 0;
};
