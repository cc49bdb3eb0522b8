// The art of each game's icon, from the games' own sources in assets/: shooter's symbol
// frame with a letter, hurdles' jumper in the air, and crates' helicopter carrying a crate
// (the crate alone where the helicopter does not fit at one pixel a pixel).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/icons/icon_picture.h"

namespace icons {

struct GameIcon {
    std::string program;           // "crates"
    std::vector<Artwork> choices;  // in order of preference
};

// Reads the art from `assets` (the repository's assets/ folder); throws std::runtime_error
// naming the file when a source is missing or malformed.
std::vector<GameIcon> game_icons(const std::filesystem::path& assets);

// The sizes of the icons installed into the hicolor theme.
inline constexpr int kIconSizes[] = {48, 64, 128, 256};

}  // namespace icons
