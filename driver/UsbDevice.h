#pragma once

#include "ByteRing.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace qzd {

class ProcessLock;
class Transport;
class UsbBus;

// One amplifier interface on the bus: its ids, its per-device lock, its transport and the
// reader thread that pulls its byte stream into the packet ring. Owned by the device list.
class CUsbDevice
{
public:
    static constexpr uint32_t kPacketRingBlock = 3u * 1024 * 1024;
    static constexpr int kReadSize = 65536;
    static constexpr int kReadIntervalMs = 5;

    explicit CUsbDevice(UsbBus& bus);
    virtual ~CUsbDevice();
    CUsbDevice(const CUsbDevice&) = delete;
    CUsbDevice& operator=(const CUsbDevice&) = delete;

    // Takes the path and reads the vendor and product id from the device descriptor.
    virtual void Init(const char* interfacePath);
    // Called by the reader thread with each read.
    virtual void OnData(const uint8_t* bytes, int length);

    // 0, or -2 when another holder has the amplifier.
    int Open();
    int Close();

    bool WritePacket(const uint8_t* bytes, int length);
    bool GetStreamStatus(uint32_t counters[2]);

    // Reference-counted reader thread.
    bool StartReader();
    bool StopReader();
    // Waits until the running reader has looked at the stream once more from the start, so that
    // whatever had arrived when this was called has been handed on; false when no reader runs.
    bool WaitForReaderPass();

    int Id() const { return m_id; }
    void SetId(int id) { m_id = id; }
    const std::string& Path() const { return m_path; }
    const std::string& MutexName() const { return m_mutexName; }
    uint16_t VendorId() const { return m_vendorId; }
    uint16_t ProductId() const { return m_productId; }
    bool IsAmplifier() const;
    bool IsOpen();
    int ReaderUsers();
    bool ReaderRunning();
    uint32_t TotalRead() const { return m_totalRead.load(); }
    ByteRing& PacketRing() { return m_packetRing; }

protected:
    // Ends the reader whatever its count; a derived class calls it before its own members go,
    // since the reader calls back into it.
    void EndReader();
    void SetIds(uint16_t vendorId, uint16_t productId);

private:
    bool StartStream();
    void StopStream();
    bool ReadStream(uint8_t* buffer, int size, int& returned);
    void ReaderThread();

    UsbBus& m_bus;
    int m_id = 0;
    std::string m_path;
    std::string m_mutexName;
    uint16_t m_vendorId = 0;
    uint16_t m_productId = 0;

    // The transport, the per-device lock and the stream are shared by export threads, the
    // display thread and the reader, so every request goes through this lock; a request returns
    // at once, so holding it is short.
    std::mutex m_fileLock;
    std::unique_ptr<Transport> m_file;
    std::unique_ptr<ProcessLock> m_processLock;
    uint32_t m_streamHandle = 0;
    bool m_streamOpen = false;

    // Start and stop of the reader run one at a time, the stop up to the reader's end, so a start
    // never meets a half-ended reader; the user count lives under the same lock because the
    // display thread changes it outside the library lock.
    std::mutex m_readerControl;
    std::thread m_reader;
    int m_readerUsers = 0;
    std::atomic<bool> m_readerRun{false};
    std::atomic<uint32_t> m_totalRead{0};
    // The reader's reads of the stream so far, counted when each has been handed on.
    std::mutex m_passLock;
    std::condition_variable m_passDone;
    uint64_t m_passes = 0;

    ByteRing m_packetRing{kPacketRingBlock};
};

} // namespace qzd
