#pragma once

#include "common/eeg/BaseEegDevice.h"
#include "common/eeg/CStreamHandle.h"
#include "common/platform/StreamNetwork.h"

#include <QElapsedTimer>
#include <QFuture>
#include <QList>
#include <QVector>

#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <vector>

// One 0.2-second record of the Vesko recording in memory: 50 EEG samples of 24 channels, the
// DC sample, 10 accelerometer samples and 2 resistance samples, at fixed places.
struct VeskoRecordBlock
{
    static constexpr int EegOffset = 0;
    static constexpr int DcOffset = 1200;
    static constexpr int MotionOffset = 1224;
    static constexpr int ResistanceOffset = 1254;
    static constexpr int Size = 1304;

    std::array<float, Size> values{};
};

// The Vesko headset (factory type 12), whose samples come as four lab-streaming streams: EEG,
// accelerometer, contact resistances and DC levels. One worker per stream pulls on the global
// thread pool; frames become sample maps on the GUI thread and are recorded into one BDF file
// of 0.2-second records. Owned by VexoEegDevice.
class VeskoDevice : public BaseEegDevice
{
    Q_OBJECT

public:
    static constexpr int SampleRate = 250;
    static constexpr int StreamCount = 4;
    static constexpr int SignalCount = 77;
    static constexpr int RecordBytes = 4002;
    static constexpr int RecordMilliseconds = 200;
    static constexpr int RecordBatch = 100;
    static constexpr double ResolveSeconds = 3.0;
    static constexpr double OpenTimeoutSeconds = 5.0;
    // A stream silent this long, in the streams' clock, while another delivers is filled up.
    static constexpr double SilenceSeconds = 10.0;

    explicit VeskoDevice(VexoEegDevice* owner);
    ~VeskoDevice() override;

    bool Start() override;
    void Stop() override;
    bool StartImpedanceCheck(const QSet<int>& channels) override;
    void StopImpedanceCheck() override;
    int GetSampleRate() override;
    void SetStreamNameFilter(QString filter) override;
    void SetDefaultEdfData() override;
    const EdfChannelInfo* GetChannelsInfo(int* count) override;
    void FlushRecord() override;
    void ClearBuffers() override;

    // Status band of one resistance in kOhm: 1 below 10, 2 below 20, 3 below 40, else 0.
    static int ImpedanceStatus(double value);
    // Bit i set when resistance channel i holds at most 50 kOhm.
    static quint32 ContactMask(const std::vector<float>& sample);

protected slots:
    void OnFrameReceived(CStreamHandle::STREAM_TYPE type, std::vector<std::vector<float> > frame,
                         std::vector<double> timestamps);

protected:
    // One stream's samples waiting to be packed, and what a record takes of it.
    struct SampleQueue
    {
        std::deque<std::vector<float>> samples;
        double lastStamp = 0; // 0: none taken yet in this recording
        double period = 0;
        int perRecord = 0;
        int width = 0; // values of one sample's slot, and of its zero sample
    };

    void PrepareFrame(CStreamHandle::STREAM_TYPE type, std::vector<std::vector<float>>& frame,
                      std::vector<double>& timestamps);
    void FillTimestampGaps(std::vector<std::vector<float>>& frame, std::vector<double>& timestamps,
                           SampleQueue& queue);
    void PackRecords(bool pad);
    bool WriteRecords(const QVector<VeskoRecordBlock>& blocks, int count);
    void FillMissingRecords(int count);

    // Opens one stream and pulls it until `stop` is set or the stream fails; frees the handle,
    // the inlet and its copy of the stream information.
    static void StreamWorker(std::shared_ptr<StreamNetwork> network, StreamNetwork::Info info,
                             CStreamHandle* handle, std::shared_ptr<const std::atomic_bool> stop);

    int QueuedBlocks() const { return m_Blocks.size(); }
    int QueuedSamples() const;

private:
    struct Worker
    {
        QFuture<void> future;
        std::shared_ptr<std::atomic_bool> stop;
    };

    enum QueueIndex { EegQueue = 0, MotionQueue = 1, ResistanceQueue = 2, DcQueue = 3 };
    static int QueueOf(CStreamHandle::STREAM_TYPE type);

    void ClearStreamList();
    VEXO_EEG_DATA_LIST SampleMaps(CStreamHandle::STREAM_TYPE type, const std::vector<std::vector<float>>& frame,
                                  const std::vector<double>& timestamps);
    void FillSilentStreams(int deliveringQueue, double now);

    std::shared_ptr<StreamNetwork> m_Network;
    quint32 m_ImpedanceMask = 0;
    QVector<StreamNetwork::Info> m_StreamList;
    QList<Worker> m_Workers;
    QString m_StreamNameFilter = QStringLiteral("groupN.userN");
    // Raised by every Start and Stop: frames queued by workers of an earlier run are dropped.
    quint64 m_RunGeneration = 0;

    bool m_FirstFrame = false;
    QElapsedTimer m_FirstFrameWallTime;
    double m_FirstFrameStamp = 0;

    // Recording.
    QVector<VeskoRecordBlock> m_Blocks;
    std::array<SampleQueue, StreamCount> m_Queues;
    QElapsedTimer m_RecordTimer;
    double m_RecordStartStamp = 0;
    double m_RecordFirstStamp = 0; // stamp of the first sample queued in this recording
};
