#pragma once

#include "platform/Canvas.h"

#include <cstdint>
#include <string>

namespace qzd {

// What the amplifier's status page shows, copied from its device under the library lock so the
// display thread draws without holding it.
struct DisplayStatus
{
    static constexpr int kReadings = 48;
    static constexpr int kLabels = 4;

    int model = 255;
    int state = 0;     // the data mode, 2 during a test signal, 3 during an impedance measurement
    int dataMode = 0;
    int rateCode = 4;  // decoding rate code, 0 to 6
    int32_t lastCounter = 0;
    int32_t impedance[kReadings] = {};
    // The first four configured inputs and their references (255 for none), for the 50 kHz page.
    uint16_t channels[kLabels] = {};
    uint16_t references[kLabels] = {255, 255, 255, 255};
};

// A channel's name by model and index, or null where the model has none.
using ChannelNameLookup = const char* (*)(int model, int index);

// The screen's mode words: an application's bitmap, a bitmap it keeps, and the library's pages.
constexpr uint16_t kScreenModeBitmap = 0;
constexpr uint16_t kScreenModeSave = 255;
constexpr uint16_t kScreenModePage = 170;

// The 16 bits of w in reverse order; *setBits gets how many are set.
uint16_t ReverseBits16(uint16_t w, int* setBits);
// The screen's transmitted form of an image: the whole bit sequence reversed (the picture turned
// by 180 degrees, as the screen scans it). Returns the number of lit pixels. Its own inverse.
int TransmittedImage(const uint8_t* image, uint8_t* out);

// The channels whose last reading is above the threshold, as names separated by commas and
// broken into the page's rows with "#". -1 when every reading is missing, else the number of
// names.
int ListHighImpedance(const int32_t* readings, int model, uint32_t threshold, ChannelNameLookup names,
                      std::string& out);

// The page's characters (18 a row) and, during an impedance measurement, the bounds of the
// characters of row 0 shown inverted (those strictly after the start and before end - 2).
struct PageText
{
    std::string text;
    int highlightStart = 0;
    int highlightEnd = 0;
};
PageText ComposePageText(const DisplayStatus& status, ChannelNameLookup names);

// The status page as the screen shows it.
void DrawStatusPage(const DisplayStatus& status, ChannelNameLookup names, Canvas& canvas);
// An application's text: two rows of 15 characters; what follows the 30th is not shown.
void DrawScreenText(const char* text, Canvas& canvas);

} // namespace qzd
