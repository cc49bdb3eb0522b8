// "mapy.bin": the eleven sprite bitmaps of the game at fixed offsets. Each bitmap is a u16 LE
// width in bytes, a u16 LE height in rows, then per row and per 8-pixel byte column the four
// plane bytes 0, 1, 2, 3 (most significant bit = leftmost pixel).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "tools/shooter_data/indexed_image.h"

namespace shooter_data {

struct MapySlot {
    const char* name;
    int width_bytes;
    int height;
    int offset;
};

inline constexpr std::array<MapySlot, 11> kMapySlots = {{
    {"shot", 2, 36, 0},
    {"frame type 1", 6, 48, 292},
    {"frame type 3", 6, 48, 1448},
    {"frame type 2", 6, 48, 2604},
    {"launcher", 8, 18, 3760},
    {"symbol hit wrongly", 6, 50, 4340},
    {"symbol hit correctly", 6, 50, 5544},
    {"mark stage 2", 3, 15, 6748},
    {"mark stage 3", 3, 15, 6932},
    {"mark stage 1", 3, 15, 7116},
    {"empty progress place", 3, 15, 7300},
}};

// Bytes of one bitmap in the file: header and plane groups.
constexpr int mapy_bitmap_bytes(const MapySlot& slot) {
    return 4 + 4 * slot.width_bytes * slot.height;
}

std::vector<std::uint8_t> encode_bitmap(const IndexedImage& image);
IndexedImage decode_bitmap(std::span<const std::uint8_t> file, std::size_t offset);

// Lays the bitmaps out in slot order; throws when a picture has the wrong size or a slot's
// offset is not where the previous bitmap ends.
std::vector<std::uint8_t> build_mapy(const std::array<IndexedImage, 11>& bitmaps);

}  // namespace shooter_data
