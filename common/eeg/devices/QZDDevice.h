#pragma once

#include "common/eeg/BaseEegDevice.h"
#include "common/eeg/DataRecordPacker.h"
#include "common/eeg/devices/QZDDriver.h"

#include <QTimer>

#include <memory>
#include <vector>

class DynamicLibrary;

// One converted frame: the values, then the frame's status and counter words. A record of all
// zeros is the filler of a recording's last data record.
template <int Values>
struct QZDSampleOf
{
    static constexpr int ValueCount = Values;
    double value[Values];
    quint32 status;
    quint32 counter;
};

using QZDFastSample = QZDSampleOf<4>;
using QZD52Sample = QZDSampleOf<52>;
using QZD24Sample = QZDSampleOf<24>;

// What tells the amplifier kinds apart when frames are read, shown and recorded.
struct QZDFrameKind
{
    int frameSize;        // bytes of one frame
    int eegCount;         // the averaged values; the rest of the values are auxiliary
    int statusWord;       // index of the status word; the counter follows it
    int readBufferBytes;  // what one poll reads at most
    int maskKey;          // key of the validity mask in the sample maps
    int counterKey;
    bool photosensor;     // key 25 and the recorded signal after the values come from status bit 8
};

// The USB amplifiers behind the driver library QZDKTV: binds the library by name, opens an
// amplifier by its index, sets the rate, starts the stream, measures impedance and reads the
// 4-channel 50 kHz mode. The 48- and 24-channel models derive from it.
class QZDDevice : public BaseEegDevice
{
    Q_OBJECT

public:
    static constexpr int ImpedanceIntervalMs = 10000;
    static const QZDFrameKind FastKind;

    QZDDevice(VexoEegDevice* owner, const int& channelCount);
    ~QZDDevice() override;

    int GetDeviceCount() override;
    int GetDeviceId(const int& index) override;
    bool ConnectToPort(const int& index) override;
    void Stop() override;
    bool StartImpedanceMeasurement() override;
    void StopImpedanceCheck() override;
    void UpdateData() override;
    void SetDefaultEdfData() override;
    void StartStream() override;
    void StopStream() override;
    void SetSampleRate(int hz) override;
    int GetSampleRate() override;
    const EdfChannelInfo* GetChannelsInfo(int* count) override;
    void FlushRecord() override;
    void ClearBuffers() override;

    // False when the library or one of its functions was missing; nothing then reaches the driver.
    bool IsBound() const { return m_Bound; }
    int DeviceId() const { return m_DeviceId; }
    int AverageCount() const { return m_AverageCount; }
    float Property(int index) const { return index >= 0 && index < 6 ? m_Properties[index] : 0.0f; }
    bool IsImpedanceRunning() const { return m_ImpedanceTimer.isActive(); }

    // The impedance band of a value as the driver reports it: 0 none, 1-3 increasing.
    static int ImpedanceStatus(quint32 value);

    // Bytes of one one-second data record at `rate`: the values, status (or photosensor),
    // counter and the 24 bytes of the annotation signal.
    template <typename Sample>
    static int RecordBytes(int rate)
    {
        return (Sample::ValueCount + 2) * 3 * rate + 24;
    }
    // Packs `records` records of `rate` samples each into `out` (RecordBytes each, zeroed by
    // the caller); value j is stored in steps[j], the step of its table row.
    template <typename Sample>
    static void PackRecords(const QZDFrameKind& kind, const Sample* samples, int records, int rate,
                            const QVector<double>& steps, char* out);

public slots:
    void slot_OnImpedanceTimer();

protected:
    bool IsFastMode() const { return m_Properties[0] == 50000.0f; }
    // The row tables; built once.
    static const QVector<EdfChannelInfo>& FastChannels();
    static EdfChannelInfo EegRow(const QString& label);
    static EdfChannelInfo AuxRow(const QString& label);
    static EdfChannelInfo ValueRow(const QString& label, const QString& physicalMaximum);
    static EdfChannelInfo WordRow(const QString& label);
    static EdfChannelInfo PhotosensorRow();
    static EdfChannelInfo AnnotationRow(const QString& physicalMinimum);

    // One poll of frames of `kind` into the given buffers.
    template <typename Sample>
    void Poll(const QZDFrameKind& kind, std::vector<Sample>& recordBuffer, std::vector<Sample>& averageBuffer);
    // Packs `records` one-second data records from the front of `buffer` and writes them in one
    // call; false, with nothing written, when the buffer holds fewer samples.
    template <typename Sample>
    bool WriteRecords(const QZDFrameKind& kind, const std::vector<Sample>& buffer, int records);
    // Pads to a whole record, writes what is left and empties the buffer.
    template <typename Sample>
    void FlushBuffer(const QZDFrameKind& kind, std::vector<Sample>& buffer);
    void ReleaseDevice();
    // Writes to the debug output and the program's log how many samples of the recording just
    // closed were missing.
    void LogMissingSamples();

    int m_DeviceId = 0;
    float m_Properties[6] = {};
    std::vector<QZDFastSample> m_FastRecordBuffer;
    std::vector<QZDFastSample> m_FastAverageBuffer;
    int m_ImpedanceInterval = ImpedanceIntervalMs;
    QTimer m_ImpedanceTimer;

private:
    void Bind();
    void ReadProperties();
    bool StartAcquisition();

    std::unique_ptr<DynamicLibrary> m_Library;
    QZDDriver m_Driver;
    bool m_Bound = false;
    std::vector<char> m_ReadBuffer;
    std::vector<char> m_RecordBytes;
    qint64 m_MissingSamples = 0;
};
