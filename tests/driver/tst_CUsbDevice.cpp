/*
 * Exercises the USB device class against a simulated bus, where the test attaches amplifiers and
 * injects bytes that the device's reader thread passes to OnData. RecordingDevice collects those
 * bytes under a mutex so the test thread can compare them with what was sent. OpenedDevice builds
 * the bus, attaches an amplifier at a fresh path, initialises the device from that path and opens
 * it. The cases cover descriptor reading, in-order delivery, the reader's start/stop user count
 * with one thread and with many, teardown, and requests on a closed or vanished device.
 */
#include "DriverTest.h"
#include "UsbDevice.h"
#include "platform/SimulatedBus.h"

#include <atomic>
#include <mutex>
#include <vector>

using qzd::CUsbDevice;
using qzd::SimulatedAmplifier;
using qzd::SimulatedBus;

namespace {

// A device that keeps what its reader hands over.
class RecordingDevice : public CUsbDevice
{
public:
    using CUsbDevice::CUsbDevice;
    // Ending the reader here, in the derived destructor, stops the reader thread before m_lock and
    // m_bytes are destroyed, so OnData is not called on a half-destroyed object.
    ~RecordingDevice() override { EndReader(); }

    // Runs on the reader thread and appends each handed-over block, so the stored bytes follow the
    // stream order.
    void OnData(const uint8_t* bytes, int length) override
    {
        // The test thread calls Bytes while the reader appends, so both sides take the same mutex.
        std::lock_guard<std::mutex> guard(m_lock);
        m_bytes.insert(m_bytes.end(), bytes, bytes + length);
    }

    // Returns a copy taken under the lock, so the caller can compare it without holding the mutex.
    std::vector<uint8_t> Bytes()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_bytes;
    }

private:
    std::mutex m_lock;
    std::vector<uint8_t> m_bytes;
};

struct OpenedDevice
{
    // Declared first so it is destroyed last, after the device that was constructed from it.
    SimulatedBus bus;
    std::shared_ptr<SimulatedAmplifier> amplifier;
    std::unique_ptr<RecordingDevice> device;

    OpenedDevice()
    {
        const std::string path = drivertest::UniquePath("reader");
        amplifier = bus.Attach(path);
        device = std::make_unique<RecordingDevice>(bus);
        // Init takes the path of the attached amplifier, and Open must then return 0 or the test
        // using the fixture fails.
        device->Init(path.c_str());
        CHECK_EQ(device->Open(), 0);
    }
};

} // namespace

DRIVER_TEST(initReadsTheDescriptorIds)
{
    SimulatedBus bus;
    const std::string amp = drivertest::UniquePath("amp");
    const std::string foreign = drivertest::UniquePath("foreign");
    bus.Attach(amp);
    bus.AttachForeign(foreign);
    struct Case { const char* name; std::string path; bool amplifier; };
    // The third case names a path never attached to the bus, so Init finds no device there.
    const Case cases[] = {{"amplifier", amp, true}, {"foreign", foreign, false}, {"gone", "/sim/none", false}};
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        CUsbDevice device(bus);
        device.Init(c.path.c_str());
        CHECK_EQ(device.IsAmplifier(), c.amplifier);
        CHECK(!device.IsOpen());
    }
    CUsbDevice gone(bus);
    gone.Init("/sim/none");
    // With nothing at the path, both descriptor ids stay at 0.
    CHECK_EQ(gone.VendorId(), uint16_t(0));
    CHECK_EQ(gone.ProductId(), uint16_t(0));
}

DRIVER_TEST(readerHandsOverTheStreamInOrder)
{
    OpenedDevice d;
    CHECK(d.device->StartReader());
    std::vector<uint8_t> sent;
    for (int i = 0; i < 50; ++i) {
        // Each chunk is filled with its own index, so a reordered or dropped chunk shows up in the
        // comparison; 50 chunks of 97 bytes make 4850 bytes.
        std::vector<uint8_t> chunk(97, uint8_t(i));
        d.amplifier->Inject(chunk);
        sent.insert(sent.end(), chunk.begin(), chunk.end());
    }
    // Waits until every byte has arrived before comparing the contents and the running total.
    CHECK_WITHIN(2000, d.device->Bytes().size() == sent.size());
    CHECK(d.device->Bytes() == sent);
    CHECK_EQ(d.device->TotalRead(), uint32_t(sent.size()));
    // With a single user this stop ends the reader, and the amplifier's stream is closed.
    CHECK(d.device->StopReader());
    CHECK(!d.device->ReaderRunning());
    CHECK(!d.amplifier->StreamOpen());
}

DRIVER_TEST(readerRunsWhileItHasUsers)
{
    OpenedDevice d;
    d.device->StartReader();
    d.device->StartReader();
    // Two starts give two users, but the amplifier's stream is opened only once.
    CHECK_EQ(d.device->ReaderUsers(), 2);
    d.device->StopReader();
    // One stop leaves one user, so the reader and the stream stay up.
    CHECK(d.device->ReaderRunning());
    CHECK(d.amplifier->StreamOpen());
    d.device->StopReader();
    CHECK(!d.device->ReaderRunning());
    CHECK_EQ(d.device->ReaderUsers(), 0);
    // More stops than starts leave the count where it is once the reader has ended.
    d.device->StopReader();
    CHECK_EQ(d.device->ReaderUsers(), 0);
    d.device->StartReader();
    CHECK_EQ(d.device->ReaderUsers(), 1);
    CHECK(d.device->ReaderRunning());
    // The stream was opened once for the first run and once more for the restart after the count
    // reached zero.
    CHECK_EQ(d.amplifier->StreamOpenCount(), 2);
}

DRIVER_TEST(startsAndStopsFromManyThreadsLeaveOneReaderOrNone)
{
    OpenedDevice d;
    std::vector<std::thread> threads;
    // Four threads each run 40 start/stop pairs at the same time; every start is matched by a
    // stop, so the count must end at zero.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 40; ++i) {
                d.device->StartReader();
                d.device->StopReader();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    CHECK_EQ(d.device->ReaderUsers(), 0);
    CHECK(!d.device->ReaderRunning());
    CHECK(!d.amplifier->StreamOpen());
    // A reader started afterwards still reads: no half-ended reader took the stream away.
    d.device->StartReader();
    d.amplifier->Inject({1, 2, 3});
    CHECK_WITHIN(1000, d.device->Bytes().size() == 3);
}

DRIVER_TEST(destroyingADeviceEndsItsReader)
{
    OpenedDevice d;
    d.device->StartReader();
    d.device->StartReader();
    CHECK(d.amplifier->StreamOpen());
    // Destroying the device ends its reader even though two users are still counted.
    d.device.reset();
    CHECK(!d.amplifier->StreamOpen());
}

DRIVER_TEST(requestsNeedTheDeviceOpen)
{
    OpenedDevice d;
    const uint8_t packet[8] = {0x5A, 0xA5, 88, 0, 0, 0, 0, 0};
    // Only this write happens while the device is open, so the amplifier receives exactly one
    // packet.
    CHECK(d.device->WritePacket(packet, sizeof packet));
    d.device->Close();
    CHECK(!d.device->WritePacket(packet, sizeof packet));
    uint32_t counters[2];
    // The status request fails as well once the device is closed.
    CHECK(!d.device->GetStreamStatus(counters));
    CHECK_EQ(d.amplifier->Received().size(), size_t(1));
}

DRIVER_TEST(vanishedInterfaceFailsItsRequests)
{
    OpenedDevice d;
    d.device->StartReader();
    // The amplifier leaves the bus while the reader is still running.
    d.bus.Detach(d.amplifier->Path());
    const uint8_t packet[8] = {0x5A, 0xA5, 88, 0, 0, 0, 0, 0};
    CHECK(!d.device->WritePacket(packet, sizeof packet));
    // Stopping still ends the reader even though its interface has gone.
    d.device->StopReader();
    CHECK(!d.device->ReaderRunning());
}
