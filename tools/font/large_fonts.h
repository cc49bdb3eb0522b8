// Renders the proportional fonts from a FreeType face: the two-layer "font24.2kf"
// (a letter and the one-pixel edge ring around it) and the one-layer "font18.1kf".
#pragma once

#include <cstdint>
#include <vector>

#include "tools/font/freetype_face.h"
#include "tools/font/proportional_font.h"

namespace fontgen {

// The codes that get glyphs: A–Z, a–z, 0–9, the Polish letters and ! - < > : , .
std::vector<std::uint8_t> large_font_codes();

// Space advance of the drawing routine; the fallback record of unused codes advances
// the same and draws nothing.
inline constexpr int kSpaceAdvance = 15;

struct LargeFontStyle {
    int threshold = 128;  // coverage 0–255 from which a pixel is inked
    bool edge = true;     // a second layer with the edge ring
    int gap = 1;          // pixels added to the glyph's box width for its advance
};

// The glyph of one character: its inked pixels (plus a one-pixel frame for the edge
// when there is one) starting at column 0, the rise measured from the baseline row
// below the letters, and an advance of the box width plus the gap.
LayeredGlyph make_glyph(const RenderedGlyph& rendered, const LargeFontStyle& style);

// The whole font file; throws when a character is missing from the face.
std::vector<std::uint8_t> render_large_font(const FreetypeFace& face, const LargeFontStyle& style);

}  // namespace fontgen
