// The large font's format as an independent model, for the font targets to compare the
// loaders and the glyph reader with. Image: 256 little-endian 16-bit offsets, one per code,
// counted from byte 512; record: width in bytes, rows, rise, advance, then two layers of
// width x rows bytes each. A glyph exists when its table entry, header and both layers lie
// inside the image; the programs need one of at least 1 x 1 for every character they write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace pc::fuzz {

struct ReferenceGlyph {
    std::size_t record;  // offset of the record in the image
    std::uint8_t width, height, rise, advance;
};

std::optional<ReferenceGlyph> reference_glyph(std::span<const std::uint8_t> image,
                                              std::uint8_t code);

// True when every character the programs write has a glyph of at least 1 x 1.
bool reference_accepts(std::span<const std::uint8_t> image);

// font_2k_glyph::glyph against the model for every code: the same glyphs, with their layers
// where the model puts them (a failed comparison stops the process).
void check_glyph_reader(std::span<const std::uint8_t> image);

}  // namespace pc::fuzz
