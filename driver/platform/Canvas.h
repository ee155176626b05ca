#pragma once

#include <array>
#include <cstdint>

namespace qzd {

struct ScreenFont;

// The amplifier screen's picture being drawn: 256 × 64 pixels, one bit each, rows of 32 bytes
// from the top with the leftmost pixel in the most significant bit and a lit pixel as 1, the
// layout the screen functions take and the application's bitmaps have. Drawn in place of a
// window system's memory bitmap.
class Canvas
{
public:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 64;
    static constexpr int kStride = kWidth / 8;
    static constexpr int kBytes = kStride * kHeight;
    using Image = std::array<uint8_t, kBytes>;

    // Lit text on a dark ground; inverted, the character's whole cell is lit and its strokes
    // dark. The cell's top-left corner is at (x, y); what falls outside the screen is cut off,
    // and a character the font lacks leaves its cell as it was (or only lit when inverted).
    void DrawChar(const ScreenFont& font, int x, int y, unsigned char c, bool inverted = false);
    void DrawText(const ScreenFont& font, int x, int y, const char* text);
    // A lit line `width` pixels wide through the points in turn.
    void DrawPolyline(const int (*points)[2], int count, int width);
    void SetPixel(int x, int y, bool lit);
    bool Pixel(int x, int y) const;
    int LitCount() const;

    const Image& Bits() const { return m_bits; }

private:
    Image m_bits{};
};

} // namespace qzd
