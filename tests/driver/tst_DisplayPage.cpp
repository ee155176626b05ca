/*
 * Checks the display helpers: bit reversal, the 180-degree turn applied to an image before it is
 * sent, the simulated screen that reassembles uploads, the list of high-impedance channel names,
 * and the text and pixels of the status page and free-text screen. Expected pictures are built
 * independently on a Canvas with the same fonts, cell sizes and 0.64 horizontal scale, then
 * compared pixel by pixel through Differences. Names maps a model and channel index to a name from
 * one of two tables. Status builds a DisplayStatus with every impedance reading set to the largest
 * int32_t value, which the impedance cases treat as no reading.
 */
#include "DisplayPage.h"
#include "DriverTest.h"
#include "platform/Canvas.h"
#include "platform/ScreenFont.h"
#include "platform/SimulatedScreen.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

using qzd::Canvas;
using qzd::DisplayStatus;

namespace {

// The channel names of models 0 and 1 (table A) and 2 and 3 (table B).
const char* const kTableA[] = {"Fp1", "Fp2", "F7", "F3", "Fz", "F4", "F8", "T3", "C3", "Cz", "C4", "T4",
                               "A1", "T5", "P3", "Pz", "P4", "T6", "A2", "Po3", "O1", "Oz", "O2", "Po4",
                               "B1+", "B1-", "B2+", "B2-", "B3+", "B3-", "B4+", "B4-", "Aux1", "Aux2",
                               "Aux3", "Aux4"};
const char* const kTableB[] = {"Fp1", "FpZ", "Fp2", "F7", "F3", "Fz", "F4", "F8", "Ft7", "Fc3", "Fcz",
                               "Fc4", "Ft8", "T3", "C3", "Cz", "C4", "T4", "Tp7", "Cp3", "Cpz", "Cp4",
                               "Tp8", "A1", "T5", "P3", "Pz", "P4", "T6", "A2", "P5", "Po3", "Poz", "Po4",
                               "P6", "Po7", "O1", "Oz", "O2", "Po8", "B1+", "B1-", "B2+", "B2-", "B3+",
                               "B3-", "B4+", "B4-", "Aux1", "Aux2", "Aux3", "Aux4"};

// Models 0 and 1 use table A and models 2 and 3 use table B; a negative index, an index past the
// table or any other model gives null, which the code under test must accept.
const char* Names(int model, int index)
{
    if (index < 0)
        return nullptr;
    if ((model == 0 || model == 1) && index < int(std::size(kTableA)))
        return kTableA[index];
    if ((model == 2 || model == 3) && index < int(std::size(kTableB)))
        return kTableB[index];
    return nullptr;
}

DisplayStatus Status(int model, int state)
{
    DisplayStatus status;
    status.model = model;
    status.state = state;
    // The data mode is 1 only for state 1, the state the fiftyKilohertz cases use.
    status.dataMode = state == 1 ? 1 : 0;
    for (int32_t& reading : status.impedance)
        reading = 0x7FFFFFFF;
    return status;
}

// Page cells are 22 pixels wide before the 0.64 scale, and the result is truncated: column 5 gives
// int(70.4) = 70.
int PageX(int column)
{
    return int(column * 22 * 0.64);
}

// Characters of the page font at the page's rows and columns, as the screen must show them.
void PageChars(Canvas& canvas, int row, int column, const char* text, int invertFrom = -1, int invertTo = -1)
{
    // Draws one page-font character per cell at y = row * 22; characters whose index lies in
    // [invertFrom, invertTo) are drawn inverted, and the default of -1, -1 inverts none.
    for (int i = 0; text[i]; ++i)
        canvas.DrawChar(qzd::kScreenFontPage, PageX(column + i), row * 22, static_cast<unsigned char>(text[i]),
                        i >= invertFrom && i < invertTo);
}

void RateText(Canvas& canvas, const char* text)
{
    // Right-aligns the rate text in a 36-cell line of 11-pixel cells at the same scale: "1000 Hz"
    // has 7 characters, so x = int(29 * 11 * 0.64) = int(204.16) = 204.
    canvas.DrawText(qzd::kScreenFontRate, int((36 - int(std::strlen(text))) * 11 * 0.64), 0, text);
}

std::string Differences(const Canvas& actual, const Canvas& expected)
{
    int count = 0;
    std::string first;
    // Walks rows, then columns, so the reported position is the first differing pixel in row
    // order; count++ == 0 is true only for that first one.
    for (int y = 0; y < Canvas::kHeight; ++y)
        for (int x = 0; x < Canvas::kWidth; ++x)
            if (actual.Pixel(x, y) != expected.Pixel(x, y) && count++ == 0)
                first = " first at " + std::to_string(x) + "," + std::to_string(y);
    // An empty string means the canvases match, and on failure CHECK_EQ prints the count and the
    // position.
    return count ? std::to_string(count) + " pixels differ" + first : std::string();
}

} // namespace

DRIVER_TEST(reverseBits16ReversesAndCounts)
{
    struct Case { uint16_t in; uint16_t out; int bits; };
    // Each case gives the reversed word and the number of set bits: 0x1234 is 0001 0010 0011 0100,
    // which has five ones, and read backwards it is 0010 1100 0100 1000, or 0x2C48.
    const Case cases[] = {{0x0000, 0x0000, 0}, {0x0001, 0x8000, 1}, {0x8000, 0x0001, 1},
                          {0x1234, 0x2C48, 5}, {0xF00F, 0xF00F, 8}, {0xFFFF, 0xFFFF, 16}};
    for (const Case& c : cases) {
        drivertest::Row row(std::to_string(c.in));
        // Starts at -1 so that a call which never writes the count fails the check.
        int bits = -1;
        CHECK_EQ(qzd::ReverseBits16(c.in, &bits), c.out);
        CHECK_EQ(bits, c.bits);
    }
}

DRIVER_TEST(transmittedImageIsThePictureTurnedAndTheScreenRestoresIt)
{
    // A fixed seed makes the 3000 random pixels, some of them repeats, the same on every run.
    std::mt19937 random(7);
    Canvas picture;
    for (int i = 0; i < 3000; ++i)
        picture.SetPixel(int(random() % 256), int(random() % 64), true);
    uint8_t sent[Canvas::kBytes];
    // The return value must equal the number of lit pixels in the picture.
    CHECK_EQ(qzd::TransmittedImage(picture.Bits().data(), sent), picture.LitCount());
    // Read in the picture's own layout, the sent bits are the picture turned by 180 degrees.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x) {
            // Rows are 32 bytes of 8 pixels each, most significant bit first. Pixel (0, 0) maps to
            // byte 63 * 32 + 31 = 2047 and bit 0x80 >> 7 = 0x01, the last bit of the buffer.
            const bool lit = sent[(63 - y) * 32 + (255 - x) / 8] & (0x80 >> ((255 - x) % 8));
            if (lit != picture.Pixel(x, y))
                CHECK(!"sent bit differs from the turned picture");
        }
    // The screen collects the mode word and sixteen chunks and shows the picture again.
    qzd::SimulatedScreen screen;
    // The two bytes {170, 0} come back below as mode word 170.
    screen.OnPacket(18, {170, 0});
    // Sixteen chunks of 128 bytes cover all 2048 bytes of the image.
    for (int chunk = 0; chunk < 16; ++chunk)
        screen.OnPacket(25, std::vector<uint8_t>(sent + chunk * 128, sent + chunk * 128 + 128));
    CHECK_EQ(screen.Images().size(), size_t(1));
    CHECK_EQ(screen.Images()[0].modeWord, uint16_t(170));
    CHECK(screen.Images()[0].image == picture.Bits());
    CHECK_EQ(screen.BrokenUploads(), 0);
}

DRIVER_TEST(screenCountsAnUploadCutShort)
{
    qzd::SimulatedScreen screen;
    // Neither upload gets sixteen full chunks: the first is restarted after five, and the second
    // gets a 64-byte chunk. No image is kept, and the screen counts three broken uploads for this
    // sequence.
    screen.OnPacket(18, {0, 0});
    for (int chunk = 0; chunk < 5; ++chunk)
        screen.OnPacket(25, std::vector<uint8_t>(128, 0));
    screen.OnPacket(18, {0, 0});
    screen.OnPacket(25, std::vector<uint8_t>(64, 0));
    screen.OnPacket(25, std::vector<uint8_t>(128, 0));
    CHECK(screen.Images().empty());
    CHECK_EQ(screen.BrokenUploads(), 3);
}

DRIVER_TEST(highImpedanceListNamesChannelsAboveTheThreshold)
{
    struct Case { const char* name; int model; std::vector<std::pair<int, int32_t>> readings; uint32_t threshold;
                  int result; std::string text; };
    // A reading equal to the threshold is not listed (noneAbove: 50000 against 50000). With every
    // reading missing the result is -1 rather than 0, and for an unknown model the names are null,
    // so only the separators remain.
    const Case cases[] = {
        {"allMissing", 0, {}, 50000, -1, ""},
        {"noneAbove", 0, {{0, 4000}, {5, 50000}}, 50000, 0, ""},
        {"twoOnModel0", 0, {{0, 60000}, {20, 60000}, {3, 1000}}, 50000, 2, "Fp1,O1"},
        {"tableBOnModel2", 2, {{1, 60000}, {36, 31000}}, 30000, 2, "FpZ,O1"},
        // A negative reading is a huge one to the amplifier.
        {"negativeIsAbove", 1, {{2, -5}}, 50000, 1, "F7"},
        // The first row leaves room for the label: 12 characters; later rows 18 each.
        {"rowsBreak", 2, {{0, 60000}, {1, 60000}, {2, 60000}, {3, 60000}, {4, 60000}, {5, 60000}, {6, 60000},
                          {7, 60000}, {8, 60000}, {9, 60000}, {10, 60000}, {11, 60000}},
         50000, 12, "Fp1,FpZ,Fp2,#F7,F3,Fz,F4,F8,Ft7,Fc3,#Fcz,Fc4"},
        {"unknownModelOnlySeparators", 7, {{0, 60000}, {1, 60000}}, 50000, 2, ","},
    };
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        // All 48 slots start at the no-reading value before each case writes its own readings.
        int32_t readings[48];
        for (int32_t& reading : readings)
            reading = 0x7FFFFFFF;
        for (const auto& [channel, value] : c.readings)
            readings[channel] = value;
        // Starts non-empty so the cases also show that the text is replaced, even by an empty one.
        std::string text = "old";
        CHECK_EQ(qzd::ListHighImpedance(readings, c.model, c.threshold, Names, text), c.result);
        CHECK_EQ(text, c.text);
    }
}

DRIVER_TEST(pageTextFollowsTheState)
{
    struct Case { const char* name; DisplayStatus status; std::string text; int start; int end; };
    std::vector<Case> cases;
    DisplayStatus plain = Status(1, 0);
    plain.rateCode = 4;
    // 3725 * 500 counts make 3725 seconds, 01:02:05; the extra 499 counts stay under one more
    // second and are dropped.
    plain.lastCounter = 3725 * 500 + 499;
    // Page rows are 18 characters each; the first row is blank here and the clock is centred on
    // the second.
    cases.push_back({"plain", plain, std::string(18, ' ') + "     01:02:05     ", 0, 0});
    DisplayStatus test = plain;
    test.state = 2;
    cases.push_back({"testSignal", test, std::string(18, ' ') + "     01:02:05     " + "      200uV, 1Hz  ", 0, 0});
    DisplayStatus badRate = plain;
    badRate.rateCode = 9;
    // A rate code outside the table gives a clock of 00:00:00 whatever the counter holds.
    cases.push_back({"rateOutsideTable", badRate, std::string(18, ' ') + "     00:00:00     ", 0, 0});
    DisplayStatus fast = Status(1, 1);
    fast.lastCounter = 50000 * 61;
    fast.channels[0] = 0;
    fast.references[0] = 2;
    fast.channels[1] = 1;
    fast.references[1] = 2;
    fast.channels[2] = 20;
    fast.channels[3] = 35;
    // Table A index 35 with reference 32 reads "Aux4-Aux1".
    fast.references[3] = 32;
    cases.push_back({"fiftyKilohertz", fast,
                     "     00:01:01     " " Fp1-F7   Fp2-F7  " "   O1    Aux4-Aux1", 0, 0});
    DisplayStatus unread = Status(0, 3);
    cases.push_back({"impedanceWithoutReadings", unread, "       >50K", 7, 12});
    DisplayStatus low = Status(0, 3);
    // A single reading of 4999, under 5000, turns the page to the all-low label.
    low.impedance[4] = 4999;
    cases.push_back({"impedanceAllLow", low, "        <5K", 8, 12});
    DisplayStatus high = Status(0, 3);
    high.impedance[0] = 60000;
    high.impedance[20] = 60000;
    // 4000 stays under both limits, so only the two 60000 readings are named.
    high.impedance[1] = 4000;
    cases.push_back({"impedanceAbove50K", high, ">50K: Fp1,O1", 0, 6});
    DisplayStatus middle = Status(0, 3);
    // 7000 is above 5K but not above 50K, so F7 goes on the shorter list.
    middle.impedance[2] = 7000;
    cases.push_back({"impedanceAbove5K", middle, ">5K: F7", 0, 5});
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        const qzd::PageText page = qzd::ComposePageText(c.status, Names);
        CHECK_EQ(page.text, c.text);
        CHECK_EQ(page.highlightStart, c.start);
        CHECK_EQ(page.highlightEnd, c.end);
    }
}

DRIVER_TEST(statusPageDrawsTheFontsGlyphsInTheirCells)
{
    struct Case { const char* name; DisplayStatus status; Canvas expected; };
    std::vector<Case> cases;

    DisplayStatus plain = Status(2, 0);
    plain.rateCode = 3;
    // 1000 * 75 counts at rate code 3, which the page shows as 1000 Hz, make 75 seconds, or
    // 00:01:15.
    plain.lastCounter = 1000 * 75;
    Canvas plainPage;
    PageChars(plainPage, 1, 5, "00:01:15");
    RateText(plainPage, "1000 Hz");
    cases.push_back({"plain", plain, plainPage});

    DisplayStatus test = plain;
    test.state = 2;
    Canvas testPage = plainPage;
    PageChars(testPage, 2, 6, "200uV, 1Hz");
    cases.push_back({"testSignal", test, testPage});

    // Only the digits of the label are inverted.
    Canvas unreadPage;
    // Row 0, column 7, with characters 1 and 2 of ">50K" inverted.
    PageChars(unreadPage, 0, 7, ">50K", 1, 3);
    cases.push_back({"impedanceWithoutReadings", Status(0, 3), unreadPage});

    DisplayStatus high = Status(0, 3);
    high.impedance[0] = 60000;
    high.impedance[20] = 60000;
    Canvas highPage;
    // Here characters 1 to 3, "50K", are inverted.
    PageChars(highPage, 0, 0, ">50K: Fp1,O1", 1, 4);
    cases.push_back({"impedanceAbove50K", high, highPage});

    DisplayStatus fast = Status(1, 1);
    fast.channels[0] = 0;
    fast.references[0] = 2;
    fast.channels[1] = 1;
    fast.references[1] = 2;
    fast.channels[2] = 2;
    fast.channels[3] = 3;
    Canvas fastPage;
    PageChars(fastPage, 0, 5, "00:00:00");
    PageChars(fastPage, 1, 1, "Fp1-F7");
    PageChars(fastPage, 1, 10, "Fp2-F7");
    // The references of channels 2 and 3 are not set in this case, and those channels show their
    // names alone.
    PageChars(fastPage, 2, 3, "F7");
    PageChars(fastPage, 2, 12, "F3");
    RateText(fastPage, "50 kHz");
    cases.push_back({"fiftyKilohertz", fast, fastPage});

    for (Case& c : cases) {
        drivertest::Row row(c.name);
        Canvas drawn;
        qzd::DrawStatusPage(c.status, Names, drawn);
        if (c.status.state == 2) {
            // The square wave: low at 60, high at 48, 2 pixels wide.
            for (const auto& [x, y] : {std::pair{10, 60}, {16, 55}, {22, 48}, {28, 55}, {34, 60}, {57, 60}})
                CHECK(drawn.Pixel(x, y));
            // Inside the raised part at x = 22 the level between the edges stays dark, and nothing
            // is drawn left of the wave's start at x = 10.
            CHECK(!drawn.Pixel(22, 55));
            CHECK(!drawn.Pixel(5, 60));
            const int wave[][2] = {{10, 60}, {16, 60}, {16, 48}, {28, 48}, {28, 60}, {40, 60},
                                   {40, 48}, {52, 48}, {52, 60}, {58, 60}};
            // Adds the same wave to the expected canvas, so the full comparison below covers it
            // too.
            c.expected.DrawPolyline(wave, 10, 2);
        }
        CHECK_EQ(Differences(drawn, c.expected), std::string());
    }
}

DRIVER_TEST(screenTextShowsThirtyCharactersOnTwoRows)
{
    const char* text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!?";
    Canvas drawn;
    qzd::DrawScreenText(text, drawn);
    Canvas expected;
    // Only the first 30 of the 38 characters are drawn, 15 per row: character 16 goes to x =
    // int(26 * 0.64) = 16 and y = 26.
    for (int i = 0; i < 30; ++i)
        expected.DrawChar(qzd::kScreenFontText, int((i % 15) * 26 * 0.64), (i / 15) * 26,
                          static_cast<unsigned char>(text[i]));
    CHECK_EQ(Differences(drawn, expected), std::string());
    CHECK(drawn.LitCount() > 0);
    Canvas blank;
    // A null text draws nothing.
    qzd::DrawScreenText(nullptr, blank);
    CHECK_EQ(blank.LitCount(), 0);
}
