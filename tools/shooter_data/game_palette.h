// The sixteen colours of the game and the 64-entry DAC file ("paleta.rgb") made from them.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace shooter_data {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;  // 0-63, the DAC's scale
};

using GamePalette = std::array<Rgb, 16>;

// Mode 0x12's default attribute map: colour number -> DAC entry.
inline constexpr std::array<int, 16> kDacEntryOfColour = {0,  1,  2,  3,  4,  5,  20, 7,
                                                          56, 57, 58, 59, 60, 61, 62, 63};

// Lines "colour <number> <red> <green> <blue> <what it is for>"; '#' starts a comment.
// Every colour 0-15 must be given exactly once.
GamePalette parse_game_palette(const std::string& text, const std::string& source);
GamePalette read_game_palette(const std::filesystem::path& path);

// The standard EGA colour of a DAC entry 0-63 (bits 0/1/2 add 42 to blue/green/red,
// bits 3/4/5 add 21).
Rgb ega_dac_entry(int entry);

// 192 bytes: DAC entries 0-63 as R, G, B; the entries the game's colours map to carry those
// colours, the others keep their EGA values.
std::vector<std::uint8_t> dac_file(const GamePalette& palette);

}  // namespace shooter_data
