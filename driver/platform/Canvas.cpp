/*
 * Draws into the one-bit screen image. SetPixel and Pixel address bit x % 8 of byte y * kStride +
 * x / 8, counted from the most significant bit, and ignore coordinates off the screen, so the
 * drawing routines clip by simply stamping pixels. DrawText steps DrawChar along by the font's
 * cell width, and DrawPolyline stamps pen squares along each segment.
 */
#include "Canvas.h"

#include "ScreenFont.h"

#include <algorithm>
#include <bitset>
#include <cstdlib>

namespace qzd {

void Canvas::SetPixel(int x, int y, bool lit)
{
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
        return;
    // Example: (10, 2) is byte 2 * 32 + 1 = 65 with mask 0x80 >> 2 = 0x20.
    uint8_t& byte = m_bits[size_t(y * kStride + x / 8)];
    const uint8_t mask = uint8_t(0x80u >> (x % 8));
    byte = lit ? uint8_t(byte | mask) : uint8_t(byte & ~mask);
}

bool Canvas::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
        return false;
    return m_bits[size_t(y * kStride + x / 8)] & (0x80u >> (x % 8));
}

int Canvas::LitCount() const
{
    int count = 0;
    for (const uint8_t byte : m_bits)
        count += int(std::bitset<8>(byte).count());
    return count;
}

void Canvas::DrawChar(const ScreenFont& font, int x, int y, unsigned char c, bool inverted)
{
    const uint16_t* glyph = font.Glyph(c);
    for (int row = 0; row < font.height; ++row) {
        const uint16_t bits = glyph ? glyph[row] : 0;
        for (int column = 0; column < font.width; ++column) {
            // Bit 15 of a row word is the cell's column 0, so column c tests 0x8000 >> c.
            const bool stroke = bits & (0x8000u >> column);
            // Inverted writes every pixel of the cell; plain drawing only lights strokes and
            // leaves the ground untouched.
            if (inverted)
                SetPixel(x + column, y + row, !stroke);
            else if (stroke)
                SetPixel(x + column, y + row, true);
        }
    }
}

void Canvas::DrawText(const ScreenFont& font, int x, int y, const char* text)
{
    // A null text draws nothing; there is no wrapping, so characters past the right edge are
    // clipped pixel by pixel.
    for (; text && *text; ++text, x += font.width)
        DrawChar(font, x, y, static_cast<unsigned char>(*text));
}

void Canvas::DrawPolyline(const int (*points)[2], int count, int width)
{
    // Each segment is stamped as a square of the pen's width at every step along it.
    const int before = (width - 1) / 2;
    // Fewer than two points draw nothing.
    for (int i = 0; i + 1 < count; ++i) {
        const int x0 = points[i][0], y0 = points[i][1];
        const int x1 = points[i + 1][0], y1 = points[i + 1][1];
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int s = 0; s <= steps; ++s) {
            // Integer interpolation: from (0,0) to (3,1), steps is 3 and y is 0, 0, 1 for s = 1,
            // 2, 3. With width 2, before is 0, so even pens extend right and down from the point.
            const int x = steps ? x0 + (x1 - x0) * s / steps : x0;
            const int y = steps ? y0 + (y1 - y0) * s / steps : y0;
            for (int dy = 0; dy < width; ++dy)
                for (int dx = 0; dx < width; ++dx)
                    SetPixel(x - before + dx, y - before + dy, true);
        }
    }
}

} // namespace qzd
