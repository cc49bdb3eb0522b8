/*
 * Draws single characters from a built-in dot table into an indexed image, enlarged and outlined.
 * The character is looked up first, then each pixel of the enlarged cell and of a border around it
 * is classed as letter, edge or neither. Pixels of the last kind are not touched, so the
 * background shows through.
 */
#include "tools/shooter_data/sheet_font.h"

#include <array>
#include <string_view>

namespace shooter_data {

namespace {

struct Glyph {
    char c;
    std::array<std::string_view, 7> rows;
};

constexpr Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'b', {"#....", "#....", "####.", "#...#", "#...#", "#...#", "####."}},
    {'k', {"#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."}},
    {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
};

const Glyph* find(char c) {
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return &g;
    return nullptr;
}

bool dot(const Glyph& g, int gx, int gy) {
    // The range tests must come first, since they guard the array index that follows.
    return gx >= 0 && gy >= 0 && gx < kSheetGlyphWidth && gy < kSheetGlyphHeight &&
           g.rows[static_cast<std::size_t>(gy)][static_cast<std::size_t>(gx)] == '#';
}

}  // namespace

void draw_sheet_char(IndexedImage& image, int x, int y, char c, int scale, std::uint8_t colour,
                     std::uint8_t edge) {
    const Glyph* g = find(c);
    if (!g) return;
    const int w = kSheetGlyphWidth * scale, h = kSheetGlyphHeight * scale;
    // Negative positions are refused before the division, because -1 / scale truncates to 0 for
    // scales above 1 and would count as the first dot.
    auto ink = [&](int px, int py) {
        return px >= 0 && py >= 0 && px < w && py < h && dot(*g, px / scale, py / scale);
    };
    // Runs one pixel beyond the cell on each side to make room for the edge: at scale 2 the cell
    // is 10 by 14, but 12 by 16 pixels are visited.
    for (int py = -1; py <= h; ++py)
        for (int px = -1; px <= w; ++px) {
            // Letter pixels are tested first, so the edge never replaces them; diagonal neighbours
            // count too, which closes the outline at corners.
            if (ink(px, py)) {
                image.plot(x + px, y + py, colour);
            } else if (ink(px - 1, py) || ink(px + 1, py) || ink(px, py - 1) || ink(px, py + 1) ||
                       ink(px - 1, py - 1) || ink(px + 1, py + 1) || ink(px - 1, py + 1) ||
                       ink(px + 1, py - 1)) {
                image.plot(x + px, y + py, edge);
            }
        }
}

}  // namespace shooter_data
