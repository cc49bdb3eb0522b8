// Reading glyph records of a "font24.2kf" image through bounds-checked views.
//
// Image: 256 little-endian 16-bit offsets (one per character code, counted from byte 512),
// then the records. Record: width in bytes, height in rows, rise above the reference row,
// advance in pixels, then two layers of width x height bytes each.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace font_2k_glyph {

inline constexpr std::size_t kTableSize = 512;
inline constexpr std::size_t kHeaderSize = 4;

struct Glyph {
    std::uint8_t width;  // bytes per row
    std::uint8_t height;
    std::uint8_t rise;
    std::uint8_t advance;
    std::span<const std::uint8_t> layer1;
    std::span<const std::uint8_t> layer2;
};

// The bytes from the record of `c` to the end of the image; empty when the table entry
// lies outside the image or points past its end.
std::span<const std::uint8_t> record_bytes(std::span<const std::uint8_t> image, std::uint8_t c);

// The glyph of a record; nothing when its header or layers run past the bytes given.
std::optional<Glyph> parse(std::span<const std::uint8_t> record);

// The glyph of `c` in the image, or nothing when its record lies outside the image.
std::optional<Glyph> glyph(std::span<const std::uint8_t> image, std::uint8_t c);

// The characters that the programs' texts contain: each must have a usable glyph.
bool written_by_programs(std::uint8_t c);

// What is wrong with the glyph of `c` (nullptr when it is usable and not empty).
const char* problem(std::span<const std::uint8_t> image, std::uint8_t c);

struct Problem {
    std::uint8_t code;  // the first character whose glyph is unusable
    const char* what;
};
// The first character the programs write whose glyph is missing, empty or cut short.
std::optional<Problem> first_problem(std::span<const std::uint8_t> image);

}  // namespace font_2k_glyph
