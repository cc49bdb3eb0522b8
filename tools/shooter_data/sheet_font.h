// A tiny 5x7 letter set used only to letter the contact sheets (the game's own fonts are
// made elsewhere); drawn enlarged with a black edge like the game's two-colour letters.
#pragma once

#include <cstdint>

#include "tools/shooter_data/indexed_image.h"

namespace shooter_data {

inline constexpr int kSheetGlyphWidth = 5;
inline constexpr int kSheetGlyphHeight = 7;

// Draws character c (one of "ABKMTabkm37", others draw nothing) with its top-left at (x, y),
// each dot `scale` pixels, in `colour` with a one-pixel edge of `edge`.
void draw_sheet_char(IndexedImage& image, int x, int y, char c, int scale, std::uint8_t colour,
                     std::uint8_t edge);

}  // namespace shooter_data
