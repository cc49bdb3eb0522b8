// The tile under an icon's figure: a rounded square that fills the icon, drawn at the icon's
// own size in a game's colours: a dark edge that holds it apart from a light panel, a light
// inside that holds it apart from a dark one, and what the game shows under its figures (a
// band of ground, or the rim of shooter's symbol frame).
#pragma once

#include <cstdint>

#include "tools/shooter_data/indexed_image.h"

namespace icons {

// Marks the pixels outside the rounded square in a tile's image.
inline constexpr std::uint8_t kClear = 255;

enum class Ground {
    kNone,
    kBricks,  // bricks with joints of another colour under a line of earth
    kGrass,   // a band of grass under a line of earth
};

struct TileStyle {
    std::uint8_t edge = 0;    // the outermost line
    std::uint8_t inside = 0;  // what the figure stands on
    int rim = -1;             // a band inside the edge, then a second edge line (-1: none)
    int shine = -1;           // a light stroke along the top and the left of the rim (-1: none)
    Ground ground = Ground::kNone;  // along the bottom of the inside, a fifth of its height
    std::uint8_t ground_colour = 0;
    std::uint8_t joint_colour = 0;  // bricks only
    std::uint8_t earth_colour = 0;  // the line along the top of the ground
    int corner_divisor = 8;         // the corners' radius is the size divided by this
};

// How wide one line of the tile is at `size`: one pixel up to 95, then one more every 48.
int tile_unit(int size);
// The distance from the icon's edge to the square box the figure is drawn in: the edge, the
// rim with its inner line, and a gap of two lines (room for the figure's outline).
int figure_margin(const TileStyle& style, int size);
// The tile, size x size colour numbers, kClear outside the rounded square.
shooter_data::IndexedImage draw_tile(const TileStyle& style, int size);

}  // namespace icons
