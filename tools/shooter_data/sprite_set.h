// The game's sprite pictures, read from the pixel art in assets/shooter/sprites.
#pragma once

#include <array>
#include <filesystem>
#include <vector>

#include "tools/shooter_data/indexed_image.h"

namespace shooter_data {

struct SpriteSet {
    IndexedImage shot;
    std::array<IndexedImage, 3> frames;  // symbol frame types 1, 2, 3 (stage colours 10, 9, 12)
    IndexedImage launcher;
    IndexedImage hit_wrong;
    IndexedImage hit_right;
    std::array<IndexedImage, 3> marks;  // filled progress mark of stages 1, 2, 3
    IndexedImage mark_empty;
    std::vector<IndexedImage> sparkles;  // decoration of the screen's background
};

SpriteSet load_sprite_set(const std::filesystem::path& sprite_dir);

// The bitmaps in the order of "mapy.bin".
std::array<IndexedImage, 11> mapy_bitmaps(const SpriteSet& sprites);

}  // namespace shooter_data
