/*
 * Builds the tile from nested rounded squares: each fill covers the middle of the one before and
 * leaves a strip of it showing as a line. draw_tile moves the inset inwards strip by strip and
 * puts the ground on last, over the inside. figure_margin adds up the same strip widths without
 * drawing, so a change to the strips must be made in both.
 */
#include "tools/icons/icon_tile.h"

#include <algorithm>

namespace icons {

namespace {

// Whether pixel x, y lies in the square inset by `inset` on every side whose corners are
// rounded with radius `radius` (measured at the pixel's centre).
bool in_rounded(int x, int y, int size, int inset, int radius) {
    const double lo = inset, hi = size - inset;
    const double px = x + 0.5, py = y + 0.5;
    if (px < lo || py < lo || px > hi || py > hi) return false;
    // Taking the inset off the radius keeps the nested corners on one centre, so the lines stay
    // evenly wide round the bend.
    const double r = std::max(0, radius - inset);
    // This is the nearest point of the square that holds the corner centres. At size 48 with
    // radius 8, pixel 0, 0 is 7.5 away both ways: 112.5 > 64, so it is outside; pixel 2, 2 gives
    // 60.5 and is inside.
    const double cx = std::clamp(px, lo + r, hi - r);
    const double cy = std::clamp(py, lo + r, hi - r);
    return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
}

int rim_width(int size) {
    return size / 12;
}

void draw_ground(const TileStyle& style, int size, int inset, int radius,
                 shooter_data::IndexedImage& tile) {
    const int unit = tile_unit(size);
    const int bottom = size - inset;
    // The earth line is part of this height: at size 48 and inset 1 the ground is 46 / 5 = 9 rows,
    // 38 to 46.
    const int top = bottom - (size - 2 * inset) / 5;
    const int brick = std::max(4, size / 16);  // a course of bricks with its joint
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < size; ++x) {
            if (!in_rounded(x, y, size, inset, radius)) continue;
            std::uint8_t c = style.ground_colour;
            if (y < top + unit) {
                c = style.earth_colour;
            } else if (style.ground == Ground::kBricks) {
                const int course = (y - top - unit) / brick;
                const int row = (y - top - unit) % brick;
                // Bricks are twice as long as a course is high, so this shifts every other course
                // by half a brick. At size 256 they are 32 by 16, with joints 5 wide.
                const int shift = course % 2 == 0 ? 0 : brick;
                if (row >= brick - unit || (x + shift) % (2 * brick) < unit) c = style.joint_colour;
            }
            tile.set(x, y, c);
        }
}

}  // namespace

int tile_unit(int size) {
    return std::max(1, size / 48);
}

// At size 48 this gives 3 without a rim and 1 + 5 + 2 = 8 with one, which leaves a box of 32.
int figure_margin(const TileStyle& style, int size) {
    const int unit = tile_unit(size);
    int margin = unit;
    if (style.rim >= 0) margin += rim_width(size) + unit;
    return margin + 2 * unit;
}

shooter_data::IndexedImage draw_tile(const TileStyle& style, int size) {
    const int unit = tile_unit(size);
    const int radius = size / style.corner_divisor;
    shooter_data::IndexedImage tile(size, size, kClear);
    int inset = 0;
    const auto paint = [&](int from, std::uint8_t colour) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (in_rounded(x, y, size, from, radius)) tile.set(x, y, colour);
    };
    paint(inset, style.edge);
    inset += unit;
    if (style.rim >= 0) {
        paint(inset, static_cast<std::uint8_t>(style.rim));
        if (style.shine >= 0) {
            // Along the middle of the rim, from the top-left corner a third of the way across.
            const int line = inset + rim_width(size) / 2 - unit / 2;
            // The stroke is set without the in_rounded test, so it starts only where the corner
            // has ended; a radius of a third of the size or more leaves no stroke.
            const int from = radius, to = size / 3;
            for (int t = from; t < to; ++t)
                for (int w = 0; w < unit; ++w) {
                    tile.set(t, line + w, static_cast<std::uint8_t>(style.shine));
                    tile.set(line + w, t, static_cast<std::uint8_t>(style.shine));
                }
        }
        inset += rim_width(size);
        paint(inset, style.edge);
        inset += unit;
    }
    paint(inset, style.inside);
    if (style.ground != Ground::kNone) draw_ground(style, size, inset, radius, tile);
    return tile;
}

}  // namespace icons
