/*
 * Fills a zeroed table of 256 cells: each code with a character is rendered and its ink OR-ed into
 * the code's 14 bytes, so skipped codes and the space stay blank.
 */
#include "tools/font/mono_font.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "tools/font/mazovia.h"

namespace fontgen {

namespace {

// The glyph placed in its cell: ink at the face's own bearing and baseline, pulled inside
// the cell where it would cross an edge (the underscore, the bars and brackets).
void place_glyph(const RenderedGlyph& glyph, const MonoFontStyle& style, std::uint8_t code,
                 std::uint8_t* cell) {
    const InkBox box = ink_box(glyph.pixels);
    if (box.empty()) return;
    char name[8];
    std::snprintf(name, sizeof name, "0x%02X", code);
    // Has to precede the clamp: with at most 8 columns the right-hand limit below cannot go
    // negative, and x + col stays within 0–7, one bit of the row byte.
    if (box.width() > kCellColumns) {
        throw std::runtime_error(std::string("8×14 glyph ") + name + " is " +
                                 std::to_string(box.width()) + " pixels wide");
    }
    int x = glyph.left + box.x0;
    x = std::max(0, std::min(x, kCellColumns - box.width()));
    if (box.height() > kCellRows) {
        throw std::runtime_error(std::string("8×14 glyph ") + name + " is " +
                                 std::to_string(box.height()) + " rows high");
    }
    // With baseline_row 12, a glyph whose bitmap top is 10 and whose ink starts in its first row
    // lands at y = 2 and, if 10 rows high, ends in row 11.
    int y = style.baseline_row - glyph.top + box.y0;
    y = std::max(0, std::min(y, kCellRows - box.height()));
    for (int row = 0; row < box.height(); ++row) {
        for (int col = 0; col < box.width(); ++col) {
            if (glyph.pixels.at(box.x0 + col, box.y0 + row)) {
                cell[y + row] |= static_cast<std::uint8_t>(0x80u >> (x + col));
            }
        }
    }
}

}  // namespace

std::vector<std::uint8_t> render_mono_font(const FreetypeFace& face, const MonoFontStyle& style) {
    std::vector<std::uint8_t> font(kMonoFontSize, 0);
    // An int counter, because a std::uint8_t would wrap before reaching 256.
    for (int code = 0; code < 256; ++code) {
        const auto unicode = unicode_of(static_cast<std::uint8_t>(code));
        if (!unicode || *unicode == U' ') continue;
        place_glyph(face.render(*unicode, style.rendering, style.threshold), style,
                    static_cast<std::uint8_t>(code),
                    &font[static_cast<std::size_t>(code) * kCellRows]);
    }
    return font;
}

}  // namespace fontgen
