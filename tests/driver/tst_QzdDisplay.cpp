/*
 * Checks what the driver draws on the amplifier's 256 by 64 pixel screen, through a DriverLibrary
 * that owns the simulated bus. While an acquisition runs on a model with a screen, a display
 * thread uploads status pages with mode word 170, at least 800 ms apart. Depending on state, a
 * page shows the rate, elapsed time, impedance alerts, the test signal or 50 kHz channel labels.
 * The tests draw the expected page on a Canvas with the same fonts and positions and compare it
 * row by row with the simulator's images. Application bitmaps, text lines, the 200 ms upload pause
 * and the blank page on Stop are checked too.
 */
#include "DisplayPage.h"
#include "DriverLibrary.h"
#include "DriverTest.h"
#include "QzdDevice.h"
#include "QzuLayer.h"
#include "platform/Canvas.h"
#include "platform/ScreenFont.h"
#include "platform/SimulatedBus.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using qzd::Canvas;
using qzd::CQZD;
using qzd::DriverLibrary;
using qzd::SimulatedAmplifier;
using qzd::SimulatedBus;
using qzd::SimulatedScreenImage;
using Clock = std::chrono::steady_clock;

namespace {

// One amplifier of a model on a simulated bus, listed, opened and its model read; every call
// goes through the library lock as the exports do.
struct Library
{
    // Points to the bus that library owns, used to attach and detach amplifiers. It stays valid
    // exactly as long as library.
    SimulatedBus* bus = nullptr;
    std::unique_ptr<DriverLibrary> library;
    std::shared_ptr<SimulatedAmplifier> amp;
    int id = 0;

    explicit Library(int model)
    {
        auto owned = std::make_unique<SimulatedBus>();
        bus = owned.get();
        library = std::make_unique<DriverLibrary>(std::move(owned));
        amp = bus->Attach(drivertest::UniquePath("screen"), model);
        library->Rescan();
        // The first listed device's id; every Call goes to it.
        id = library->IdAt(0);
        CHECK_EQ(library->Open(id), 0);
        CHECK_EQ(Call([](CQZD& d) { return d.RefreshModel(); }), 0);
    }
    // Stops the acquisition, and with it the display thread, before the library is destroyed.
    ~Library() { Call([](CQZD& d) { return d.Stop(); }); }

    template <typename Op>
    int Call(Op op)
    {
        return library->WithDevice(id, op);
    }
    int Start(int mode = 0, uint16_t rateCode = 4, int channel0 = 0, int reference0 = 255, int channel1 = 1,
              int reference1 = 255)
    {
        QZDChannelConfig config{};
        config.rateCode = rateCode;
        // Each of the 24 channels first gets its own input and reference 255. Then the first two
        // take the given channel and reference; the 50 kHz test references both to input 2.
        for (int i = 0; i < 24; ++i) {
            config.channels[i] = uint16_t(i);
            config.references[i] = 255;
        }
        config.channels[0] = uint16_t(channel0);
        config.references[0] = uint16_t(reference0);
        config.channels[1] = uint16_t(channel1);
        config.references[1] = uint16_t(reference1);
        CHECK_EQ(Call([&](CQZD& d) { return d.SetDataMode(mode, &config); }), 0);
        return Call([](CQZD& d) { return d.Start(); });
    }
    int Stop() { return Call([](CQZD& d) { return d.Stop(); }); }
    int SetDisplayMode(int mode) { return Call([=](CQZD& d) { return d.SetDisplayMode(mode); }); }
    int SetBitmap(const Canvas::Image* image)
    {
        // The image bytes are passed as the HBITMAP handle, and a null image passes a null handle.
        return Call([=](CQZD& d) { return d.SetBitmap(image ? (HBITMAP)image->data() : nullptr); });
    }
    int SaveBitmap(const Canvas::Image* image)
    {
        return Call([=](CQZD& d) { return d.SaveBitmap(image ? (HBITMAP)image->data() : nullptr); });
    }
    size_t Shown() const { return amp->ScreenImages().size(); }
};

int PageX(int column)
{
    // Page columns are 22 pixels wide, scaled by 0.64 and truncated: column 5 starts at x 70, and
    // column 12 at 168.
    return int(column * 22 * 0.64);
}

void PageChars(Canvas& canvas, int row, int column, const char* text, int invertFrom = -1, int invertTo = -1)
{
    for (int i = 0; text[i]; ++i)
        canvas.DrawChar(qzd::kScreenFontPage, PageX(column + i), row * 22, static_cast<unsigned char>(text[i]),
                        i >= invertFrom && i < invertTo);
}

void RateText(Canvas& canvas, const char* text)
{
    // Right-aligns the rate in a 36-column grid of 11 pixels scaled by 0.64. "500 Hz" has six
    // characters and starts at x = (36 - 6) * 7.04 = 211.
    canvas.DrawText(qzd::kScreenFontRate, int((36 - int(std::strlen(text))) * 11 * 0.64), 0, text);
}

// Whether the shown picture and the expected one agree on the rows from top to bottom - 1.
bool SameRows(const SimulatedScreenImage& shown, const Canvas& expected, int top = 0, int bottom = 64)
{
    // Each row is 32 bytes, one bit per pixel, so rows top to bottom - 1 form one contiguous block
    // to compare.
    return std::memcmp(shown.image.data() + top * 32, expected.Bits().data() + top * 32, size_t((bottom - top) * 32))
           == 0;
}

// Waits for a page with the mode word 170 that agrees with the expected rows.
bool PageShown(Library& lib, const Canvas& expected, int top = 0, int bottom = 64, int timeoutMs = 8000)
{
    return drivertest::WaitUntil(
        [&] {
            // Any page received so far counts, not only the latest, so a page that was shown and
            // then replaced while this waits still passes.
            for (const SimulatedScreenImage& shown : lib.amp->ScreenImages())
                if (shown.modeWord == 170 && SameRows(shown, expected, top, bottom))
                    return true;
            return false;
        },
        timeoutMs);
}

Canvas::Image Pattern(int litPixels)
{
    Canvas canvas;
    for (int i = 0; i < litPixels; ++i)
        canvas.SetPixel(i % 256, i / 256, true);
    return canvas.Bits();
}

} // namespace

DRIVER_TEST(acquiringAmplifierWithAScreenGetsTheStatusPageEvery800Ms)
{
    struct Case { const char* name; int model; };
    const Case cases[] = {{"model1", 1}, {"model2", 2}, {"model3", 3}};
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        Library lib(c.model);
        CHECK_EQ(lib.Start(0, 4), 0);
        // The rate in its small font, and an elapsed time within its first ten seconds.
        Canvas expected;
        RateText(expected, "500 Hz");
        // Rows 0 to 10 hold the rate. The elapsed time on row 1 changes from page to page, so it
        // is checked separately below.
        CHECK(PageShown(lib, expected, 0, 11));
        CHECK(lib.amp->WaitForScreenImages(3, 8000));
        Canvas time;
        PageChars(time, 1, 5, "00:00:0");
        for (const SimulatedScreenImage& shown : lib.amp->ScreenImages()) {
            CHECK_EQ(shown.modeWord, uint16_t(170));
            // Any pixel lit in rows 22 to 43 left of x 168 must also be lit in "00:00:0". The last
            // seconds digit starts at column 12, beyond that bound, so any of the first ten
            // seconds passes.
            for (int y = 22; y < 44; ++y)
                for (int x = 0; x < PageX(12); ++x)
                    if (shown.image[size_t(y * 32 + x / 8)] & (0x80 >> (x % 8)))
                        CHECK(time.Pixel(x, y));
        }
        // Each page went out as the mode word and sixteen chunks of 128 bytes.
        int modeWords = 0, chunks = 0;
        for (const auto& packet : lib.amp->Received()) {
            if (packet.type == 18) {
                ++modeWords;
                CHECK(packet.payload == std::vector<uint8_t>({170, 0}));
            } else if (packet.type == 25) {
                ++chunks;
                // Sixteen chunks of 128 bytes make 2048 bytes, the 32 bytes by 64 rows of one
                // page.
                CHECK_EQ(packet.payload.size(), size_t(128));
            }
        }
        CHECK(modeWords >= 3);
        CHECK(chunks >= 16 * 3);
        CHECK_EQ(lib.amp->BrokenScreenUploads(), 0);
    }
}

DRIVER_TEST(pagesComeNoFasterThanTheRedraw)
{
    Library lib(2);
    CHECK_EQ(lib.Start(), 0);
    CHECK(lib.amp->WaitForScreenImages(3, 8000));
    // Timed where the pages arrived, not where this thread happened to look.
    const auto shown = lib.amp->ScreenImages();
    // shownAt is stamped when the page arrives at the simulator, so slow polling here cannot
    // shorten the gaps.
    for (size_t i = 1; i < shown.size(); ++i)
        CHECK(shown[i].shownAt - shown[i - 1].shownAt >= std::chrono::milliseconds(800));
}

DRIVER_TEST(amplifierWithoutAScreenGetsNoPage)
{
    Library lib(0);
    CHECK_EQ(lib.Start(), 0);
    // Two redraws' time: a page would have come.
    CHECK(!lib.amp->WaitForScreenImages(1, 2000));
    CHECK_EQ(lib.Stop(), 0);
    CHECK_EQ(lib.Shown(), size_t(0));
    CHECK_EQ(lib.SetDisplayMode(1), 0);
    const Canvas::Image picture = Pattern(100);
    // Model 0 has no screen, so an application bitmap is refused with -2 even in display mode 1.
    CHECK_EQ(lib.SetBitmap(&picture), -2);
    CHECK_EQ(lib.Shown(), size_t(0));
}

DRIVER_TEST(impedancePageShowsTheHighChannels)
{
    struct Case { const char* name; bool readings; };
    const Case cases[] = {{"withoutReadings", false}, {"withReadings", true}};
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        Library lib(1);
        // Without words set, the amplifier reports no reading on any channel.
        if (c.readings) {
            std::vector<uint32_t> words(48, 1000);
            // Channels 0 and 20 read 60000, above the 50K limit, and model 1 names them Fp1 and
            // O1; the others read 1000.
            words[0] = 60000;
            words[20] = 60000;
            lib.amp->SetImpedanceWords(words);
        }
        CHECK_EQ(lib.Start(), 0);
        CHECK_EQ(lib.Call([](CQZD& d) { return d.StartImpedance(); }), 0);
        std::vector<int> values(48);
        CHECK_EQ(lib.Call([&](CQZD& d) { return d.GetImpedance(values.data(), 192); }), 0);
        Canvas expected;
        if (c.readings)
            PageChars(expected, 0, 0, ">50K: Fp1,O1", 1, 4);
        else
            PageChars(expected, 0, 7, ">50K", 1, 3);
        CHECK(PageShown(lib, expected));
    }
}

DRIVER_TEST(testSignalPageShowsItsTextAndSquareWave)
{
    Library lib(2);
    CHECK_EQ(lib.Start(), 0);
    CHECK_EQ(lib.Call([](CQZD& d) { return d.StartTest(0); }), 0);
    Canvas expected;
    PageChars(expected, 2, 6, "200uV, 1Hz");
    const int wave[][2] = {{10, 60}, {16, 60}, {16, 48}, {28, 48}, {28, 60}, {40, 60},
                           {40, 48}, {52, 48}, {52, 60}, {58, 60}};
    // A square wave of ten points between rows 48 and 60, within the rows 44 to 63 that are
    // compared.
    expected.DrawPolyline(wave, 10, 2);
    CHECK(PageShown(lib, expected, 44, 64));
    // The end of the test returns to the plain page.
    CHECK_EQ(lib.Call([](CQZD& d) { return d.StopTest(); }), 0);
    // After StopTest, rows 44 to 63 must be empty on some page.
    CHECK(PageShown(lib, Canvas(), 44, 64));
}

DRIVER_TEST(fiftyKilohertzPageLabelsTheConfiguredChannels)
{
    Library lib(1);
    // Mode 1, with inputs 0 and 1 both referenced to input 2; the page labels them Fp1-F7 and
    // Fp2-F7.
    CHECK_EQ(lib.Start(1, 255, 0, 2, 1, 2), 0);
    Canvas expected;
    RateText(expected, "50 kHz");
    PageChars(expected, 1, 1, "Fp1-F7");
    PageChars(expected, 1, 10, "Fp2-F7");
    PageChars(expected, 2, 3, "F7");
    PageChars(expected, 2, 12, "F3");
    CHECK(PageShown(lib, expected, 22, 64));
    // The rate, beside the elapsed time on row 0.
    CHECK(drivertest::WaitUntil(
        [&] {
            for (const SimulatedScreenImage& shown : lib.amp->ScreenImages()) {
                bool same = true;
                // Only x 200 to 255 of rows 0 to 10 are compared, so the changing elapsed time
                // further left on those rows cannot spoil the match.
                for (int y = 0; y < 11; ++y)
                    for (int x = 200; x < 256; ++x)
                        same = same && bool(shown.image[size_t(y * 32 + x / 8)] & (0x80 >> (x % 8))) == expected.Pixel(x, y);
                if (same)
                    return true;
            }
            return false;
        },
        8000));
}

DRIVER_TEST(compactAndUndecodedModesKeepThePlainPage)
{
    struct Case { const char* name; int mode; };
    const Case cases[] = {{"compact", 2}, {"undecoded", 3}};
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        Library lib(2);
        CHECK_EQ(lib.Start(c.mode, 4), 0);
        Canvas expected;
        RateText(expected, "500 Hz");
        // Rows 2 and 3 are empty, as on the plain page; the rate is shown.
        CHECK(PageShown(lib, expected, 0, 11));
        // Every page, not just one, must leave rows 44 to 63 empty in modes 2 and 3.
        for (const SimulatedScreenImage& shown : lib.amp->ScreenImages())
            CHECK(SameRows(shown, Canvas(), 44, 64));
    }
}

DRIVER_TEST(stopBlanksTheScreenOnceAndEndsTheThread)
{
    Library lib(1);
    CHECK_EQ(lib.Start(), 0);
    CHECK(lib.amp->WaitForScreenImages(1, 8000));
    CHECK_EQ(lib.Stop(), 0);
    CHECK(!lib.Call([](CQZD& d) { return int(d.DisplayThreadRunning()); }));
    const auto shown = lib.amp->ScreenImages();
    // Stop sends exactly one blank page, mode word 0 with an all-zero image, and it is the last
    // page.
    CHECK_EQ(shown.back().modeWord, uint16_t(0));
    CHECK(shown.back().image == Canvas::Image{});
    int blanks = 0;
    for (const SimulatedScreenImage& image : shown)
        blanks += image.modeWord == 0 ? 1 : 0;
    CHECK_EQ(blanks, 1);
    // The automatic display mode is back: an application's upload is refused.
    const Canvas::Image picture = Pattern(100);
    CHECK_EQ(lib.SetBitmap(&picture), -2);
    // Nothing follows the stop.
    CHECK(!lib.amp->WaitForScreenImages(shown.size() + 1, 1200));
}

DRIVER_TEST(stopInTheApplicationsDisplayModeLeavesTheScreen)
{
    Library lib(1);
    CHECK_EQ(lib.SetDisplayMode(1), 0);
    CHECK_EQ(lib.Start(), 0);
    CHECK_EQ(lib.Stop(), 0);
    // With the application's display mode set, Stop sends no blank page, and no status page goes
    // out either.
    CHECK(!lib.amp->WaitForScreenImages(1, 1000));
}

DRIVER_TEST(stopAfterAFailedStartEndsTheThreadAtOnce)
{
    Library lib(2);
    // Withholding the reply to type 1 makes Start fail with -2, while the display thread is
    // already running.
    lib.amp->SetNoReply(1);
    CHECK_EQ(lib.Start(), -2);
    CHECK(lib.Call([](CQZD& d) { return int(d.DisplayThreadRunning()); }));
    const auto before = Clock::now();
    CHECK_EQ(lib.Stop(), 0);
    // Woken from its wait, not waited for.
    CHECK(Clock::now() - before < std::chrono::milliseconds(500));
    CHECK(!lib.Call([](CQZD& d) { return int(d.DisplayThreadRunning()); }));
}

DRIVER_TEST(deletingAnAcquiringDeviceEndsItsThread)
{
    auto lib = std::make_unique<Library>(3);
    CHECK_EQ(lib->Start(), 0);
    CHECK(lib->amp->WaitForScreenImages(1, 8000));
    // The library deletes the device with its display thread mid-wait or mid-upload.
    lib->bus->Detach(lib->amp->Path());
    lib->library->Rescan();
    CHECK_EQ(lib->library->Count(), 0);
    lib.reset();
}

DRIVER_TEST(bitmapsReachTheScreenUnderTheirRules)
{
    Library lib(1);
    const Canvas::Image picture = Pattern(3000);
    // The automatic display mode keeps the screen for the library's pages.
    CHECK_EQ(lib.SetBitmap(&picture), -2);
    CHECK_EQ(lib.SetDisplayMode(1), 0);
    CHECK_EQ(lib.SetBitmap(&picture), 0);
    CHECK(lib.amp->WaitForScreenImages(1, 1000));
    const SimulatedScreenImage first = lib.amp->ScreenImages()[0];
    // SetBitmap uploads with mode word 0 and exactly the given image.
    CHECK_EQ(first.modeWord, uint16_t(0));
    CHECK(first.image == picture);
    // A second upload within 200 ms is refused and nothing is sent.
    const size_t packets = lib.amp->Received().size();
    CHECK_EQ(lib.SetBitmap(&picture), -2);
    CHECK_EQ(lib.amp->Received().size(), packets);
    // A null bitmap is refused by SaveBitmap, while SetBitmap takes it below to blank the screen.
    CHECK_EQ(lib.SaveBitmap(nullptr), -3);
    // Once the pause is over, a saved bitmap goes with its own mode word.
    CHECK_WITHIN(2000, lib.SaveBitmap(&picture) == 0);
    const SimulatedScreenImage saved = lib.amp->ScreenImages().back();
    // SaveBitmap uploads with mode word 255.
    CHECK_EQ(saved.modeWord, uint16_t(255));
    // A null bitmap blanks the screen.
    CHECK_WITHIN(2000, lib.SetBitmap(nullptr) == 0);
    CHECK(lib.amp->ScreenImages().back().image == Canvas::Image{});
    CHECK_EQ(lib.amp->BrokenScreenUploads(), 0);
}

DRIVER_TEST(mostlyLitImageIsRefusedWhileAcquiring)
{
    struct Case { const char* name; int lit; bool acquiring; int result; };
    // 16384 * 0.7 = 11468.8, so 11468 lit pixels pass and 11469 are refused while acquiring; a
    // fully lit image passes when idle.
    const Case cases[] = {{"mostlyLitAcquiring", 11469, true, -2},
                          {"seventyPercentAcquiring", 11468, true, 0},
                          {"mostlyLitIdle", 16384, false, 0}};
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        Library lib(2);
        CHECK_EQ(lib.SetDisplayMode(1), 0);
        if (c.acquiring)
            CHECK_EQ(lib.Start(), 0);
        const Canvas::Image picture = Pattern(c.lit);
        CHECK_EQ(lib.SetBitmap(&picture), c.result);
        CHECK_EQ(lib.Shown(), size_t(c.result == 0 ? 1 : 0));
        // The refusal starts the 200 ms pause as well.
        if (c.result != 0)
            CHECK_EQ(lib.SetBitmap(&picture), -2);
    }
}

DRIVER_TEST(textLineShowsItsFirstThirtyCharacters)
{
    Library lib(2);
    CHECK_EQ(lib.SetDisplayMode(1), 0);
    const char* text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!?";
    // Lcd writes a text line through the library; only the first 30 of the 38 characters are
    // drawn.
    CHECK_EQ(qzd::qzu::Lcd(*lib.library, lib.id, text), 0);
    CHECK(lib.amp->WaitForScreenImages(1, 1000));
    Canvas expected;
    // Fifteen characters per row at a 26-pixel pitch scaled by 0.64, with rows 26 pixels apart.
    for (int i = 0; i < 30; ++i)
        expected.DrawChar(qzd::kScreenFontText, int((i % 15) * 26 * 0.64), (i / 15) * 26,
                          static_cast<unsigned char>(text[i]));
    const SimulatedScreenImage shown = lib.amp->ScreenImages()[0];
    // The text goes out as a page with mode word 170, even in the application's display mode.
    CHECK_EQ(shown.modeWord, uint16_t(170));
    CHECK(SameRows(shown, expected));
    // An id with no device behind it gives -1.
    CHECK_EQ(qzd::qzu::Lcd(*lib.library, lib.id + 1, text), -1);
}
