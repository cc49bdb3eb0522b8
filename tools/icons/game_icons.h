// Each game's icon: a tile in the game's colours that fills the square (tools/icons/icon_tile.h)
// with the game's figure large on it: shooter's letter on the white of its symbol frame,
// hurdles' jumper in the air over the bricks of the track, and crates' helicopter carrying a
// crate over the grass. Each figure comes from the games' own art in assets/, with a smaller
// drawing of it (assets/icons) for the sizes where the game's drawing would come out small.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/icons/icon_picture.h"
#include "tools/icons/icon_tile.h"

namespace icons {

struct GameIcon {
    std::string program;                // "crates"
    shooter_data::GamePalette palette;  // the tile's colours
    TileStyle tile;
    std::vector<Artwork> choices;  // the figure, in order of preference
};

// Reads the art from `assets` (the repository's assets/ folder); throws std::runtime_error
// naming the file when a source is missing or malformed.
std::vector<GameIcon> game_icons(const std::filesystem::path& assets);

// The two layers of an icon of `size` x `size` pixels: the tile, and the chosen figure centred
// in the box the tile leaves for it, with a line of the tile's edge colour around it wherever
// the figure's own dark edge does not hold it apart from the tile (clear elsewhere).
struct IconLayers {
    RgbaImage tile;
    RgbaImage figure;
};
IconLayers icon_layers(const GameIcon& game, int size);

// The icon: the figure over the tile.
RgbaImage draw_icon(const GameIcon& game, int size);

// The sizes of the icons installed into the hicolor theme.
inline constexpr int kIconSizes[] = {48, 64, 128, 256};

}  // namespace icons
