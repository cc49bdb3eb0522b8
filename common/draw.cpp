// The one-colour drawing primitives. In write mode 3 a written byte is a mask: its 1 bits
// take the set/reset colour, its 0 bits receive the latches. Every byte written with a
// mask other than 0xFF is therefore read just before (loading the latches with its present
// pixels); 0xFF fills need no read. Offsets are 16-bit and wrap inside the 64 KiB window.
#include "common/draw.h"

#include <cstdlib>

#include "common/write_modes.h"
#include "platform/pc.h"

namespace {

constexpr int kBytesPerRow = 80;

std::uint16_t byte_offset(int row, int column) {
    return static_cast<std::uint16_t>(row * kBytesPerRow + column);
}

#if defined(PC_VARIANT_HURDLES) || defined(PC_VARIANT_CRATES)
// Paints the 1 bits of `mask` at byte `off` in the colour of the last tryb3.
void paint_mask(std::uint16_t segment, std::uint16_t off, std::uint8_t mask) {
    pc::peekb(segment, off);
    pc::pokeb(segment, off, mask);
}
#endif

// Writes 0xFF into byte columns c0..c1 of rows r0..r1.
void fill_block(int c0, int r0, int c1, int r1, std::uint16_t segment) {
    const int width = c1 - c0 + 1;
    std::uint16_t off = byte_offset(r0, c0);
    for (int row = r0; row <= r1; ++row) {
        for (int i = 0; i < width; ++i) pc::pokeb(segment, off++, 0xFF);
        off = static_cast<std::uint16_t>(off + kBytesPerRow - width);
    }
}

// Writes 0xFF into every byte of rows r0..r1.
void fill_rows(int r0, int r1, std::uint16_t segment) {
    const int bytes = (r1 - r0 + 1) * kBytesPerRow;
    const std::uint16_t start = byte_offset(r0, 0);
    for (int i = 0; i < bytes; ++i) pc::pokeb(segment, static_cast<std::uint16_t>(start + i), 0xFF);
}

}  // namespace

#if defined(PC_VARIANT_HURDLES) || defined(PC_VARIANT_CRATES)

std::uint16_t svscreen = kVisibleSegment;
std::uint16_t shscreen = kHiddenSegment;

// The cloud, 4 bytes (32 pixels) wide and 9 rows high.
constexpr std::uint8_t cloud[9][4] = {
    {0x1F, 0x80, 0x03, 0xF0}, {0x7F, 0xF8, 0x0F, 0xF8}, {0xFF, 0xFF, 0xBF, 0xFE},
    {0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF},
    {0x7F, 0xFF, 0xFF, 0xFF}, {0x0F, 0xFF, 0xFF, 0xFC}, {0x00, 0x3F, 0x8F, 0xF0},
};

void point(int x, int y) {
    const auto ux = static_cast<std::uint16_t>(x);
    const auto off = static_cast<std::uint16_t>(y * kBytesPerRow + ux / 8);
    paint_mask(svscreen, off, static_cast<std::uint8_t>(0x80 >> (ux % 8)));
}

void line_hor(int x0, int x1, int y) {
    for (int x = x0; x <= x1; ++x) point(x, y);
}

void line_ver(int x, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) point(x, y);
}

void rectangle(int x0, int y0, int x1, int y1, std::uint8_t colour) {
    tryb3(colour);
    line_hor(x0, x1, y0);
    line_hor(x0, x1, y1);
    line_ver(x0, y0, y1);
    line_ver(x1, y0, y1);
}

void block(int c0, int r0, int c1, int r1, std::uint8_t colour, std::uint16_t segment) {
    tryb3(colour);
    fill_block(c0, r0, c1, r1, segment);
}

void chmura(int c, int r) {
    tryb3(15);
    for (int row = 0; row < 9; ++row)
        for (int i = 0; i < 4; ++i)
            paint_mask(svscreen, byte_offset(r + row, c + i), cloud[row][i]);
}

#endif

#if defined(PC_VARIANT_HURDLES)

// Bresenham: the major axis steps every point, the minor axis whenever the error term
// reaches 0 (a tie takes the minor step). Draws major + 1 points, both ends included.
void line(int x0, int y0, int x1, int y1) {
    const int dx = std::abs(x1 - x0);
    const int dy = std::abs(y1 - y0);
    const int sx = (x1 > x0) - (x1 < x0);
    const int sy = (y1 > y0) - (y1 < y0);
    if (dx == 0 && dy == 0) {
        point(x0, y0);
        return;
    }
    const bool steep = dy > dx;
    const int major = steep ? dy : dx;
    const int minor = steep ? dx : dy;
    int err = 2 * minor - major;
    int x = x0;
    int y = y0;
    for (int i = 0; i <= major; ++i) {
        point(x, y);
        while (err >= 0) {
            if (steep)
                x += sx;
            else
                y += sy;
            err -= 2 * major;
        }
        if (steep)
            y += sy;
        else
            x += sx;
        err += 2 * minor;
    }
}

void pas(int r0, int r1, std::uint8_t colour, std::uint16_t segment) {
    tryb3(colour);
    fill_rows(r0, r1, segment);
}

#endif

#if defined(PC_VARIANT_CRATES)

void pas(int r0, int r1, std::uint8_t colour) {
    tryb3(colour);
    fill_rows(r0, r1, svscreen);
}

// A 32 x 32 checkerboard of single pixels: rows of 0x55 and 0xAA in turn.
void desen(int c, int r, std::uint8_t colour) {
    tryb3(colour);
    for (int pair = 0; pair < 16; ++pair) {
        const int row = r + 2 * pair;
        for (int i = 0; i < 4; ++i) paint_mask(svscreen, byte_offset(row, c + i), 0x55);
        for (int i = 0; i < 4; ++i) paint_mask(svscreen, byte_offset(row + 1, c + i), 0xAA);
    }
}

#endif

#if defined(PC_VARIANT_SHOOTER)

void pas(int r0, int r1, std::uint8_t colour) {
    tryb3(colour);
    fill_rows(r0, r1, kVisibleSegment);
}

void block_pelny(int c0, int r0, int c1, int r1, std::uint8_t colour) {
    tryb3_reset(colour);
    fill_block(c0, r0, c1, r1, kVisibleSegment);
}

#endif
