// What the programs need of "font24.2kf": its size, a valid record for every character
// they write, edge layers that never cover the letter, and glyphs small enough for the
// places they are drawn in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fontgen {

struct LargeFontLimits {
    std::size_t max_file_size = 27180;  // the loaders read exactly this many bytes
    int max_glyph_width = 40;           // a symbol frame is 48×48 and keeps a margin
    int max_glyph_rows = 40;
    // The longest text, written at x = 35 with spacing 4, must end before pixel 620.
    int long_text_x = 35;
    int long_text_spacing = 4;
    int long_text_end = 620;
};

// The text the width limit is measured on, in Mazovia bytes.
std::string longest_text();

// The pixel column just right of the last inked pixel of `text` written with `pisz_2k`
// rules at `x` with `spacing`; spaces advance 15.
int text_end(std::span<const std::uint8_t> font, std::string_view text, int x, int spacing);

// One message per broken rule; empty when the font is fit for use.
std::vector<std::string> check_large_font(std::span<const std::uint8_t> font,
                                          const LargeFontLimits& limits = {});

}  // namespace fontgen
