// The proportional font files: a 512-byte table of 256 little-endian 16-bit offsets
// (counted from byte 512), then one record per glyph: width in bytes, height in rows,
// rise above the reference row, advance in pixels, then each layer's rows (width bytes
// per row, most significant bit leftmost). "font24.2kf" has two layers per glyph (the
// letter and its edge), "font18.1kf" one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "tools/font/bitmap.h"

namespace fontgen {

inline constexpr std::size_t kGlyphTableSize = 512;

struct LayeredGlyph {
    std::vector<Bitmap> layers;  // all of one size
    int rise = 0;
    int advance = 0;
};

// Encodes the glyphs of the given codes; every other code's table entry points at
// `fallback`. Throws std::invalid_argument when a glyph's layer count differs from
// `layer_count`, a field does not fit its byte or the offsets do not fit 16 bits.
std::vector<std::uint8_t> encode_proportional_font(
    const std::map<std::uint8_t, LayeredGlyph>& glyphs, const LayeredGlyph& fallback,
    int layer_count);

// A read-only, bounds-checked look at a proportional font file.
class ProportionalFontView {
  public:
    struct Glyph {
        int width_bytes = 0;
        int rows = 0;
        int rise = 0;
        int advance = 0;
        std::vector<std::span<const std::uint8_t>> layers;
        bool pixel(int layer, int x, int y) const;
    };

    ProportionalFontView(std::span<const std::uint8_t> image, int layer_count);

    // Nothing when the table entry or the record runs past the end of the image.
    std::optional<Glyph> glyph(std::uint8_t code) const;

  private:
    std::span<const std::uint8_t> image_;
    int layer_count_;
};

}  // namespace fontgen
