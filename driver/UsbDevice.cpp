#include "UsbDevice.h"

#include "AmplifierId.h"
#include "platform/ProcessLock.h"
#include "platform/Tick.h"
#include "platform/Transport.h"
#include "platform/UsbBus.h"

#include <algorithm>
#include <chrono>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace qzd {

CUsbDevice::CUsbDevice(UsbBus& bus) : m_bus(bus), m_id(int32_t(TickCount()))
{
}

CUsbDevice::~CUsbDevice()
{
    EndReader();
    m_packetRing.Reset();
    Close();
}

void CUsbDevice::Init(const char* interfacePath)
{
    m_path = interfacePath ? interfacePath : "";
    std::unique_ptr<Transport> file = m_bus.Open(m_path);
    uint8_t descriptor[18] = {};
    if (file && file->DeviceDescriptor(descriptor))
        SetIds(uint16_t(descriptor[8] | (descriptor[9] << 8)), uint16_t(descriptor[10] | (descriptor[11] << 8)));
    else
        SetIds(0, 0);
    file.reset();
    m_mutexName = m_path;
    std::replace(m_mutexName.begin(), m_mutexName.end(), '\\', '/');
    m_packetRing.Clear();
}

void CUsbDevice::OnData(const uint8_t*, int)
{
}

void CUsbDevice::SetIds(uint16_t vendorId, uint16_t productId)
{
    m_vendorId = vendorId;
    m_productId = productId;
}

bool CUsbDevice::IsAmplifier() const
{
    return m_vendorId == kAmplifierVendorId && m_productId == kAmplifierProductId;
}

int CUsbDevice::Open()
{
    std::lock_guard<std::mutex> guard(m_fileLock);
    if (!m_processLock) {
        m_processLock = ProcessLock::Acquire(m_mutexName);
        if (!m_processLock)
            return -2;
    }
    // A file that cannot be opened shows only in the requests that follow, which then fail.
    if (!m_file)
        m_file = m_bus.Open(m_path);
    return 0;
}

int CUsbDevice::Close()
{
    std::lock_guard<std::mutex> guard(m_fileLock);
    m_processLock.reset();
    m_file.reset();
    m_streamOpen = false;
    m_streamHandle = 0;
    return 0;
}

bool CUsbDevice::IsOpen()
{
    std::lock_guard<std::mutex> guard(m_fileLock);
    return m_processLock && m_file;
}

bool CUsbDevice::WritePacket(const uint8_t* bytes, int length)
{
    std::lock_guard<std::mutex> guard(m_fileLock);
    return m_processLock && m_file && m_file->WritePacket(bytes, length);
}

bool CUsbDevice::ReadStream(uint8_t* buffer, int size, int& returned)
{
    returned = 0;
    std::lock_guard<std::mutex> guard(m_fileLock);
    return m_processLock && m_file && m_streamOpen && m_file->ReadStream(m_streamHandle, buffer, size, returned);
}

bool CUsbDevice::GetStreamStatus(uint32_t counters[2])
{
    std::lock_guard<std::mutex> guard(m_fileLock);
    return m_processLock && m_file && m_streamOpen && m_file->StreamStatus(m_streamHandle, counters);
}

bool CUsbDevice::StartStream()
{
    std::lock_guard<std::mutex> guard(m_fileLock);
    if (m_streamOpen)
        return true;
    if (!m_processLock || !m_file)
        return false;
    uint32_t handle = 0;
    if (!m_file->OpenStream(handle))
        return false;
    m_streamHandle = handle;
    m_streamOpen = true;
    return true;
}

void CUsbDevice::StopStream()
{
    std::lock_guard<std::mutex> guard(m_fileLock);
    if (!m_streamOpen)
        return;
    if (m_processLock && m_file)
        m_file->CloseStream(m_streamHandle);
    m_streamHandle = 0;
    m_streamOpen = false;
}

bool CUsbDevice::StartReader()
{
    std::lock_guard<std::mutex> guard(m_readerControl);
    ++m_readerUsers;
    if (!m_reader.joinable()) {
        m_totalRead = 0;
        // The stream is open before the caller writes its command, so an instant reply is kept.
        StartStream();
        m_readerRun = true;
        m_reader = std::thread(&CUsbDevice::ReaderThread, this);
    }
    return true;
}

bool CUsbDevice::StopReader()
{
    std::lock_guard<std::mutex> guard(m_readerControl);
    if (!m_reader.joinable())
        return true;
    if (--m_readerUsers > 0)
        return true;
    m_readerUsers = 0;
    m_readerRun = false;
    m_reader.join();
    StopStream();
    return true;
}

void CUsbDevice::EndReader()
{
    std::lock_guard<std::mutex> guard(m_readerControl);
    m_readerUsers = 0;
    m_readerRun = false;
    if (m_reader.joinable()) {
        m_reader.join();
        StopStream();
    }
}

int CUsbDevice::ReaderUsers()
{
    std::lock_guard<std::mutex> guard(m_readerControl);
    return m_readerUsers;
}

bool CUsbDevice::ReaderRunning()
{
    std::lock_guard<std::mutex> guard(m_readerControl);
    return m_reader.joinable();
}

bool CUsbDevice::WaitForReaderPass()
{
    std::unique_lock<std::mutex> guard(m_passLock);
    // The read under way may have begun before now: the one after it has not.
    const uint64_t after = m_passes + 2;
    m_passDone.wait(guard, [&] { return m_passes >= after || !m_readerRun.load(); });
    return m_passes >= after;
}

void CUsbDevice::ReaderThread()
{
    // The stream must be drained promptly; where raising the priority is refused (no privilege)
    // the reader runs on at the normal one.
    setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), -10);
    std::vector<uint8_t> buffer(kReadSize);
    while (m_readerRun.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kReadIntervalMs));
        int n = 0;
        if (ReadStream(buffer.data(), kReadSize, n) && n > 0) {
            // Counted before they are handed on, so whoever has seen the bytes sees them counted.
            m_totalRead += uint32_t(n);
            OnData(buffer.data(), n);
        }
        std::lock_guard<std::mutex> guard(m_passLock);
        ++m_passes;
        m_passDone.notify_all();
    }
    // A waiter for the next pass is not left waiting for a reader that has ended.
    std::lock_guard<std::mutex> guard(m_passLock);
    m_passDone.notify_all();
}

} // namespace qzd
