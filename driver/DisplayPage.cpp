/*
 * Builds the amplifier's status page and the screen's transmitted bitmap. ComposePageText turns a
 * DisplayStatus into text of 18 columns per row, laid out by state. State 3 lists impedances under
 * falling thresholds, state 1 shows four channel labels, and other states show the elapsed time,
 * with a test-signal note in state 2. DrawStatusPage lays that text into rows, honouring '#'
 * breaks and the inverted highlight, then adds the rate and, in state 2, a square wave.
 * TransmittedImage reverses the whole bit stream and counts the lit pixels that SendScreen checks.
 */
#include "DisplayPage.h"

#include "platform/ScreenFont.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace qzd {

namespace {

constexpr int kPageColumns = 18;
constexpr int kPageRows = 3;
constexpr int kTextColumns = 15;
constexpr int kTextRows = 2;
constexpr int kLabelField = 9;
// A reading equal to this counts as missing and is never compared with a threshold.
constexpr int32_t kMissing = 0x7FFFFFFF;
// Indexed by rate code; for example, code 4 is 500 Hz.
constexpr int kRates[] = {10000, 5000, 2000, 1000, 500, 250, 125};

// 0 for a rate code outside the table: the page then shows "0 Hz" and no elapsed time.
int RateOf(int rateCode)
{
    return rateCode >= 0 && rateCode < int(std::size(kRates)) ? kRates[rateCode] : 0;
}

int ColumnX(int column, int cellHeight)
{
    // Columns sit 0.64 of the cell height apart; for example, column 5 at height 16 lands at x =
    // int(51.2) = 51.
    return int(column * cellHeight * 0.64);
}

std::string TimeText(const DisplayStatus& status)
{
    // Data mode 1 counts at a fixed 50000 per second, whatever the rate code.
    const int rate = status.dataMode == 1 ? 50000 : RateOf(status.rateCode);
    // A counter that wrapped past 2^31 would give a negative time; it shows as 00:00:00 too.
    const long long s = rate > 0 && status.lastCounter > 0 ? status.lastCounter / rate : 0;
    char text[64];
    // Each field is at least two digits, with five spaces on each side; for example, 3725 s gives
    // "01:02:05", 18 characters in all.
    std::snprintf(text, sizeof text, "     %02lld:%02lld:%02lld     ", s / 3600, (s / 60) % 60, s % 60);
    return text;
}

std::string NameOf(ChannelNameLookup names, int model, int index)
{
    // A null lookup and a null name both give an empty string.
    const char* name = names ? names(model, index) : nullptr;
    return name ? name : "";
}

} // namespace

uint16_t ReverseBits16(uint16_t w, int* setBits)
{
    // Bit b moves to bit 15 - b; for example, 0x0001 becomes 0x8000 with one bit set.
    uint16_t reversed = 0;
    int count = 0;
    for (int bit = 0; bit < 16; ++bit) {
        if (w & (1u << bit)) {
            reversed = uint16_t(reversed | (0x8000u >> bit));
            ++count;
        }
    }
    if (setBits)
        *setBits = count;
    return reversed;
}

int TransmittedImage(const uint8_t* image, uint8_t* out)
{
    constexpr int kWords = Canvas::kBytes / 2;
    int lit = 0;
    for (int i = 0; i < kWords; ++i) {
        // Words are read little-endian, and word i is written to the mirrored word kWords-1-i.
        // Reversing each word and also their order reverses the image's whole bit sequence.
        const uint16_t word = uint16_t(image[2 * i] | (image[2 * i + 1] << 8));
        int bits = 0;
        const uint16_t reversed = ReverseBits16(word, &bits);
        lit += bits;
        out[2 * (kWords - 1 - i)] = uint8_t(reversed & 0xFF);
        out[2 * (kWords - 1 - i) + 1] = uint8_t(reversed >> 8);
    }
    return lit;
}

int ListHighImpedance(const int32_t* readings, int model, uint32_t threshold, ChannelNameLookup names,
                      std::string& out)
{
    out.clear();
    int missing = 0;
    int added = 0;
    int row = 1;
    for (int channel = 0; channel < DisplayStatus::kReadings; ++channel) {
        if (readings[channel] == kMissing) {
            ++missing;
            continue;
        }
        // The cast makes a negative reading other than kMissing a large unsigned value, so it
        // lists above every threshold.
        if (uint32_t(readings[channel]) <= threshold)
            continue;
        // Models without a table add only the separator.
        const std::string name = model >= 0 && model <= 3 ? NameOf(names, model, channel) : std::string();
        // Row 1 leaves room for the threshold's label before the list.
        const size_t limit = row == 1 ? 12 : size_t(kPageColumns * row);
        // For example, with 10 characters on row 1, a 2-character name makes 13 > 12. A '#' then
        // ends the row, and the name opens row 2, whose limit is 36.
        if (out.size() + name.size() + 1 > limit) {
            out += '#';
            ++row;
        }
        out += name;
        out += ',';
        ++added;
    }
    // This is checked after the loop, so a mix of missing and low readings gives 0, not -1.
    if (missing == DisplayStatus::kReadings) {
        out.clear();
        return -1;
    }
    if (added == 0) {
        out.clear();
        return 0;
    }
    // Removes the trailing comma.
    out.pop_back();
    return added;
}

PageText ComposePageText(const DisplayStatus& status, ChannelNameLookup names)
{
    PageText page;
    const std::string time = TimeText(status);
    if (status.state == 3) {
        std::string list;
        // The all-missing case is tested once, at 50000, and then shows ">50K" alone.
        if (ListHighImpedance(status.impedance, status.model, 50000, names, list) < 0) {
            page.text = "       >50K";
            page.highlightStart = 7;
            page.highlightEnd = 12;
            return page;
        }
        static const struct { uint32_t threshold; const char* label; } kLevels[] = {
            {50000, ">50K: "}, {30000, ">30K: "}, {20000, ">20K: "}, {10000, ">10K: "}, {5000, ">5K: "}};
        // Thresholds fall from 50K to 5K, and the first one that lists a channel wins. For
        // example, readings of 35000 and 8000 give ">30K: " followed by only the first channel's
        // name.
        for (const auto& level : kLevels) {
            if (ListHighImpedance(status.impedance, status.model, level.threshold, names, list) > 0) {
                page.text = level.label + list;
                page.highlightStart = 0;
                page.highlightEnd = int(std::strlen(level.label));
                return page;
            }
        }
        // Reached when no channel reads above 5000.
        page.text = "        <5K";
        page.highlightStart = 8;
        page.highlightEnd = 12;
        return page;
    }
    if (status.state == 1) {
        // Row 0 holds the time, and the four 9-wide label fields start at column 18 and fill 36
        // columns. Cutting the text to 54 keeps exactly three rows.
        std::string text(128, ' ');
        text.replace(0, time.size(), time);
        for (int k = 0; k < DisplayStatus::kLabels; ++k) {
            std::string label = NameOf(names, status.model, status.channels[k]);
            const std::string reference = status.references[k] == 255
                                              ? std::string()
                                              : NameOf(names, status.model, status.references[k]);
            if (!reference.empty())
                label += "-" + reference;
            label.resize(std::min<size_t>(label.size(), kLabelField));
            // Labels are cut to 9 characters and then centred; for example, a 5-character label
            // gets offset (9-5)/2 = 2.
            const int offset = (kLabelField - int(label.size())) / 2;
            text.replace(size_t(kPageColumns + kLabelField * k + offset), label.size(), label);
        }
        text.resize(54);
        page.text = text;
        return page;
    }
    // Other states leave row 0 blank and put the 18-character time on row 1. State 2 adds an
    // 18-character test-signal line as row 2.
    page.text = std::string(kPageColumns, ' ') + time;
    if (status.state == 2)
        page.text += "      200uV, 1Hz  ";
    return page;
}

void DrawStatusPage(const DisplayStatus& status, ChannelNameLookup names, Canvas& canvas)
{
    const PageText page = ComposePageText(status, names);
    const ScreenFont& font = kScreenFontPage;
    int column = 0;
    int row = 0;
    // Text past the third row is not drawn.
    for (int i = 0; i < int(page.text.size()) && row < kPageRows; ++i) {
        const char c = page.text[size_t(i)];
        if (c == '#') {
            // A break that falls on a row's first character has nothing to end.
            if (i % kPageColumns != 0) {
                ++row;
                column = 0;
            }
            continue;
        }
        // i indexes the text, including any '#', not the column, and only row 0 of state 3 is ever
        // inverted.
        const bool inverted = status.state == 3 && row == 0 && i > page.highlightStart
                              && i < page.highlightEnd - 2;
        canvas.DrawChar(font, ColumnX(column, font.height), row * font.height, static_cast<unsigned char>(c),
                        inverted);
        if (++column == kPageColumns) {
            column = 0;
            ++row;
        }
    }
    if (status.state != 3) {
        char rate[32];
        if (status.dataMode == 1)
            std::snprintf(rate, sizeof rate, "50 kHz");
        else
            std::snprintf(rate, sizeof rate, "%d Hz", RateOf(status.rateCode));
        // The rate is right-aligned so that it ends at column 36 of the rate font's spacing, on
        // row 0.
        canvas.DrawText(kScreenFontRate, ColumnX(36 - int(std::strlen(rate)), kScreenFontRate.height), 0, rate);
    }
    if (status.state == 2) {
        static const int kWave[][2] = {{10, 60}, {16, 60}, {16, 48}, {28, 48}, {28, 60}, {40, 60},
                                       {40, 48}, {52, 48}, {52, 60}, {58, 60}};
        canvas.DrawPolyline(kWave, int(std::size(kWave)), 2);
    }
}

void DrawScreenText(const char* text, Canvas& canvas)
{
    const ScreenFont& font = kScreenFontText;
    // Drawing stops at a null text, at its end, or after 30 characters, filling row by row.
    for (int i = 0; text && text[i] && i < kTextColumns * kTextRows; ++i) {
        const int column = i % kTextColumns;
        const int row = i / kTextColumns;
        canvas.DrawChar(font, ColumnX(column, font.height), row * font.height, static_cast<unsigned char>(text[i]));
    }
}

} // namespace qzd
