// The sprite sheet in the hidden rows 480-780 of video memory: where each of the 30 symbol
// sprites is rendered and where each fixed sprite, a "mapy.bin" bitmap, is put. Offsets
// are row x 80 + byte column of the video window. The game builds the sheet by these; the
// data generator's mock screens copy from the same places.
#pragma once

#include <array>
#include <cstdint>

#include "shooter/playfield_geometry.h"

namespace shooter {

// Symbol sprite i (0-29): the frame of `type` (1-3) at byte column `column`, row `row`,
// in `colour`; the sprite itself starts 5 rows of background higher, at `sprite`.
struct SymbolSprite {
    int column;
    int row;
    int type;
    std::uint8_t colour;
    std::uint16_t sprite;
};
constexpr SymbolSprite symbol_sprite(int i) {
    constexpr int kTypes[6] = {1, 1, 2, 2, 3, 3};
    const auto at = [](int column, int row, int type) {
        return SymbolSprite{column, row, type, kStageColours[static_cast<std::size_t>(type - 1)],
                            static_cast<std::uint16_t>((row - 5) * 80 + column)};
    };
    if (i < 6) return at(6 * i, 485, kTypes[i]);
    if (i < 13) return at(6 * i, 485, 1);
    if (i < 26) return at(6 * (i - 13), 541, 2);
    return at(6 * (i - 26), 596, 3);
}
// The "mapy.bin" bitmap of a symbol frame of type 1-3 (0 counts as 1).
constexpr int frame_bitmap(int type) {
    return type == 2 ? 3 : type == 3 ? 2 : 1;
}

// The fixed sprites' sheet offsets, in row 650; kSheetBlank holds nothing, so a copy from
// it shows the sheet's background.
inline constexpr std::uint16_t kSheetShot = 52000;
inline constexpr std::uint16_t kSheetLauncher = 52005;
inline constexpr std::uint16_t kSheetGood = 52015;
inline constexpr std::uint16_t kSheetBad = 52025;
inline constexpr std::uint16_t kSheetMark2 = 52035;
inline constexpr std::uint16_t kSheetMark3 = 52040;
inline constexpr std::uint16_t kSheetMark1 = 52045;
inline constexpr std::uint16_t kSheetMarkEmpty = 52050;
inline constexpr std::uint16_t kSheetBlank = 52060;

// Which bitmap goes where, in the order they are put.
struct FixedSprite {
    int bitmap;
    std::uint16_t offset;
};
inline constexpr std::array<FixedSprite, 8> kFixedSprites = {{
    {0, kSheetShot},
    {4, kSheetLauncher},
    {6, kSheetGood},
    {5, kSheetBad},
    {7, kSheetMark2},
    {8, kSheetMark3},
    {9, kSheetMark1},
    {10, kSheetMarkEmpty},
}};

}  // namespace shooter
