#pragma once

#include <cstdint>

namespace qzd {

// A monospaced bitmap font for the amplifier's screen: one cell of width × height pixels per
// printable ASCII character (32 to 126); each row is a word with the cell's leftmost pixel in
// bit 15. The cells are as wide as the screen's column step, so characters never overlap.
struct ScreenFont
{
    int height;
    int width;
    const uint16_t* rows;  // 95 × height words, character by character

    // The rows of a character's cell, or null for one the font lacks.
    const uint16_t* Glyph(unsigned char c) const
    {
        return c >= 32 && c < 127 ? rows + (c - 32) * height : nullptr;
    }
};

// Page text (22-pixel cells), the text of an application's line (26) and the rate (11).
extern const ScreenFont kScreenFontPage;
extern const ScreenFont kScreenFontText;
extern const ScreenFont kScreenFontRate;

} // namespace qzd
