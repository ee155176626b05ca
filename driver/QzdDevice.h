#pragma once

#include "Crc16.h"

#include "DeviceDisplay.h"
#include "QZDKTV.h"
#include "SampleDecoder.h"
#include "UsbDevice.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace qzd {

// One QZD amplifier: its command packets, the parser of its byte stream, the matching of
// replies to commands, and the operations behind the exports.
class CQZD : public CUsbDevice
{
public:
    static constexpr int kMaxPayload = 4088;
    static constexpr int kStartTimeoutMs = 2350;
    static constexpr int kStopTimeoutMs = 850;
    static constexpr int kReplyTimeoutMs = 350;
    // How long an amplifier takes to restart with its new firmware after an upload.
    static constexpr int kRestartWaitMs = 1500;

    enum ParseResult { Parsed = 0, BufferTooSmall = 1, NeedMore = 2 };

    explicit CQZD(UsbBus& bus);
    ~CQZD() override;

    // Brings the amplifier up: uploads the firmware to one that runs only its boot code (after
    // which its ids are 0, so that the rescan drops it), or reads production record, model and
    // calibration from one that runs its firmware.
    void Init(const char* interfacePath) override;
    // 0 when the amplifier acknowledged the start and the end of the upload, else -2.
    int UploadFirmware(const uint8_t* image, int n);
    int Probe();
    static void BusyWait(int ms);
    void OnData(const uint8_t* bytes, int length) override;

    // Frames and writes one command; 0, -2 when the write failed, -3 for a payload over 4088.
    int SendCommand(uint16_t type, const void* payload, int n);
    // Sends a command and waits for its reply: 0, or -2 when none came in time. A longer reply
    // than outSize is not copied; its length is still reported.
    int Transact(uint16_t type, const void* payload, int n, uint16_t replyType, void* out, int outSize,
                 int* outLength, int timeoutMs);
    // The two halves of Transact: the awaited type is armed, and the flag cleared, before the
    // command is written, so that a reply parsed at once is not lost.
    void ArmReply(uint16_t type);
    int WaitReply(void* out, int outSize, int* outLength, int timeoutMs);

    int ParsePacket(uint16_t* outType, uint8_t* buffer, int* inoutLength);
    void HandlePacket(uint16_t type, const uint8_t* payload, int n);

    // Operations behind the exports.
    int Reset();
    int Start();
    int Stop();
    int PowerSupply(int on);
    int ReadData(void* buffer, int bytes);
    int GetInformation(QZDInformation* out);
    int GetProperty(float* out);
    int StartImpedance();
    int StopImpedance();
    int GetImpedance(int* values, int bytes);
    int StartTest(int kind);
    int StopTest();
    int SetOut(int on);
    int SetDisplayMode(int mode);
    int SetBitmap(HBITMAP bitmap);
    int SaveBitmap(HBITMAP bitmap);
    int SetContrast(int value);
    int GetContrast(int* out);
    int GetUserData(void* buffer, int bytes, int* outLength);
    int SetUserData(const void* data, int bytes, int* outLength);
    int SetBootloader(const void* data, int bytes);
    int GetBootloader(void* buffer, int bytes);
    int SetProductionData(const QZDInformation* information);
    int GetProductionData(QZDInformation* out);
    int SetCalibrationData(const QZDCalibration* calibration);
    int GetCalibrationData(QZDCalibration* out);
    int CalibrationDataEnable(int enable);
    int GetDataState(QZDDataState* inout);
    int GetDataMode(int* mode);
    int SetDataMode(int mode, const QZDChannelConfig* config);
    int GetChannelName(int index, char* name);
    int GetModel(int* model);
    int GetPossibility(QZDCapabilities* out);
    int GetNumberSets(int* count);
    int GetNumberProp(int set, QZDSetProp* out);
    int GetFiltersSets(int numberSet, int ignored, int* count);
    int GetFiltersProp(int set, QZDSetProp* out);
    int GetChannelProp(int set, int index, QZDChannelProp* out);

    // The state read when the amplifier is brought up. The model is 255 until read; the
    // capability block is all zero until then. The calibration block's offsets are subtracted
    // by the decoding on the reader thread, so it is handed out and replaced as a whole copy.
    int Model() const { return m_model.load(); }
    QZDCapabilities Capabilities() const;
    QZDCalibration Calibration() const;
    void SetCalibration(const QZDCalibration& calibration);
    void ClearCalibration();
    QZDInformation CachedInformation() const;
    // Data mode (0 to 3) and decoding rate code that the channel properties report.
    int DataMode() const { return m_dataMode.load(); }
    uint16_t RateCode() const { return m_rateCode.load(); }
    void SetDataModeAndRate(int dataMode, uint16_t rateCode);
    // Memory primitives, in 512-byte chunks: 0, or -2 at the first chunk without its reply.
    int WriteMemory(uint16_t address, const void* data, int n);
    int WriteUserMemory(uint16_t address, const void* data, int n);
    int ReadMemory(uint16_t address, void* out, int n);

    // Reads the model into the object and rebuilds the capability block from it: 0 or -2.
    int RefreshModel();

    // Acquisition.
    static constexpr uint32_t kFrameRingBlock = 3u * 1024 * 1024 + ByteRing::kHeaderSize;
    int SendChannelConfig();
    bool Acquiring() const { return m_acquiring.load(); }
    ByteRing& FrameRing() { return m_frameRing; }

    // The display thread's start and end around an acquisition, and the blank screen an
    // automatic display is left with after a stop.
    void StartDisplay();
    void EndDisplay();
    void BlankScreen();
    bool DisplayThreadRunning() { return m_display.ThreadRunning(); }
    // An upload to the screen: the bitmap (2048 bytes; null for a blank screen) or, with the
    // page's mode word, the text. -2 without a screen, in the automatic display mode, within
    // 200 ms of the last screen update, or for an image the screen refuses.
    int UploadBitmap(const uint8_t* bitmap, uint16_t modeWord, const char* text);
    // The older interface's text line, its records and its sampling rate.
    int ShowText(const char* text);
    int ReadCompact(void* buffer, int bytes);
    int SetSampling(int hz);
    int GetSampling(int* out);

private:
    // The status page's view of the device; false when there is nothing to draw.
    bool DisplaySnapshot(DisplayStatus& out);
    // Records of the ring in a data mode's format.
    int ReadRecords(void* buffer, int bytes, bool compact);

    // Stream packets (types 3, 8, 11) on the reader thread.
    void HandleStreamPacket(uint16_t type, const uint8_t* payload, int n);

    int WriteChunks(uint16_t command, uint16_t address, const void* data, int n);
    // The model exchange: 0 with the model in out (when not null), or -2.
    int ReadModel(int* out);

    // Passed from the reader thread to the waiting export thread.
    struct ReplySlot
    {
        std::mutex lock;
        std::condition_variable arrivedChanged;
        uint16_t awaitedType = 0;
        bool arrived = false;
        uint16_t length = 0;
        uint8_t buffer[kMaxPayload] = {};
    };

    ReplySlot m_reply;

    std::atomic<int> m_model{255};
    std::atomic<int> m_dataMode{0};
    std::atomic<uint16_t> m_rateCode{2};
    // Guards the records below against the reader and display threads.
    mutable std::mutex m_recordsLock;
    QZDCapabilities m_capabilities{};
    QZDCalibration m_calibration{};
    QZDInformation m_information{255, 0, {}};
    // Acquisition state under the same lock: what decoding needs, the counters, the state and
    // readings and the display's timing. The frame ring has its own lock; records are appended
    // under this one too, so a change of data mode never meets a half-appended record.
    std::atomic<bool> m_acquiring{false};
    int m_state = 0;
    uint16_t m_configPayload[50] = {};
    DecodeSetup m_setup;
    CounterState m_counters;
    int32_t m_dataState[2] = {};
    int32_t m_impedance[48];
    int32_t m_lastReadings[48] = {};
    int m_displayMode = 0;
    uint32_t m_lastScreenUpdate = 0;
    // The older interface's rate; it reaches the amplifier with the next start.
    int m_samplingRate = 500;
    ByteRing m_frameRing{kFrameRingBlock};
    // The parser's receive buffer, used by the reader thread only.
    uint8_t m_receive[kMaxPayload] = {};
    Crc16Window m_crcWindow;
    // Last, so that its thread is ended before the members it reads go.
    DeviceDisplay m_display;
};

} // namespace qzd
