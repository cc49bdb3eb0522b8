// The 8×14 font "e14x8.fon": 256 glyphs of 14 bytes, glyph c at c × 14, one byte per row
// from the top, most significant bit leftmost; cells touch, so the glyphs keep their own
// spacing inside the 8 columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/font/freetype_face.h"

namespace fontgen {

inline constexpr int kCellColumns = 8;
inline constexpr int kCellRows = 14;
inline constexpr std::size_t kMonoFontSize = 256 * kCellRows;

struct MonoFontStyle {
    int baseline_row = 12;  // first cell row below the letters' baseline
    Rendering rendering = Rendering::kMonochrome;
    int threshold = 128;  // for Rendering::kThresholded
};

// Printable ASCII and the Polish letters; the other codes stay blank. Throws when a glyph
// is wider or taller than a cell.
std::vector<std::uint8_t> render_mono_font(const FreetypeFace& face, const MonoFontStyle& style);

}  // namespace fontgen
