// Which codes a fuzz iteration draws with the large font. Drawing costs four memory
// accesses of the emulated PC per glyph byte, and a fuzzed table may point every code at
// one large glyph, so the glyphs drawn are limited in total size; each iteration starts
// at another code, so that over many iterations every glyph is drawn. Codes without a
// usable glyph cost nothing (the writers skip them) and are always drawn.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace pc::fuzz {

// Glyph bytes (width x height, per layer) drawn from one image per pass: a glyph larger
// than that is parsed but never drawn (its rows go through the same loops as a small one's).
inline constexpr std::size_t kDrawBudget = 400;

// For codes 0-255: true for every code without a glyph in `image`, and for those with one,
// taken from `start` on (wrapping at 255), while their sizes add up to at most `budget`.
std::array<bool, 256> drawable_codes(std::span<const std::uint8_t> image, std::uint8_t start,
                                     std::size_t budget = kDrawBudget);

// The drawable codes but 0 as one NUL-terminated text, in code order.
std::string drawable_text(const std::array<bool, 256>& drawable);

// A number that differs between inputs, for choices such as `start`.
unsigned input_choice(const std::uint8_t* data, std::size_t size);

}  // namespace pc::fuzz
