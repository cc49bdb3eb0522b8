// An icon made from pixel art: the art (16-colour pixels with its palette and a colour that
// stays transparent), scaled by the largest whole number that fits the icon's square and
// centred in it, so that every art pixel becomes a sharp square of one colour.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/shooter_data/game_palette.h"
#include "tools/shooter_data/indexed_image.h"

namespace icons {

struct Artwork {
    shooter_data::IndexedImage image;
    shooter_data::GamePalette palette;
    int transparent = -1;  // the colour number that is not painted; -1 = none
};

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // 4 bytes a pixel, row by row; alpha 0 or 255

    std::uint32_t pixel(int x, int y) const;  // 0xRRGGBBAA
};

// The art cut down to the smallest rectangle that holds every painted pixel; throws
// std::runtime_error when nothing is painted.
Artwork trimmed(const Artwork& art);

// The whole number the art is scaled by in a `size` x `size` icon: as large as fits; 0 when
// the art is larger than the icon.
int scale_for(const Artwork& art, int size);

// The icon of `size` pixels from the first of `choices` (in order of preference, each
// trimmed) that fits at a scale of at least 1; throws std::runtime_error when none does.
RgbaImage icon(const std::vector<Artwork>& choices, int size);

}  // namespace icons
