// The figure of an icon made from pixel art: the art (16-colour pixels with its palette and a
// colour that stays transparent), scaled by the largest whole number that fits a square box
// and centred in it, so that every art pixel becomes a sharp square of one colour.
#pragma once

#include <cstddef>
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

// The colour of palette entry c as the icon shows it (6-bit DAC values widened to 8 bits).
std::uint32_t rgba_of(const shooter_data::GamePalette& palette, int c);

// The art cut down to the smallest rectangle that holds every painted pixel; throws
// std::runtime_error when nothing is painted.
Artwork trimmed(const Artwork& art);

// The whole number the art is scaled by in a `box` x `box` square: as large as fits; 0 when
// the art is larger than the box.
int scale_for(const Artwork& art, int box);

// Which of `choices` (in order of preference, each trimmed) goes into a box of `box` pixels:
// the one whose longer side comes out longest at its whole-number scale, or an earlier one
// (the more detailed drawing) that comes within a fifth of it. Throws std::runtime_error when
// none fits.
std::size_t choose(const std::vector<Artwork>& choices, int box);

// Paints `art` (trimmed) scaled by scale_for and centred in the box of `box` pixels whose top
// left corner is left, top; its transparent colour leaves `out` as it was.
void paint_art(RgbaImage& out, const Artwork& art, int left, int top, int box);

// Outlines the figure in `figure` (opaque where it is painted) where it lies on `tile` (the
// same size): every pixel that the figure leaves clear, that the tile paints, and that lies
// within `width` pixels of a figure pixel of another colour than `colour` takes `colour`.
void outline(RgbaImage& figure, const RgbaImage& tile, std::uint32_t colour, int width);

// Copies the opaque pixels of `figure` over `out` (the same size).
void cover(RgbaImage& out, const RgbaImage& figure);

// A picture of colour numbers of `palette`; a number above 15 stays transparent.
RgbaImage to_rgba(const shooter_data::IndexedImage& image,
                  const shooter_data::GamePalette& palette);

}  // namespace icons
