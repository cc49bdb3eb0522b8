// PNG contact sheets that show what the generator made, for a person to judge the art.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "tools/shooter_data/game_palette.h"
#include "tools/shooter_data/indexed_image.h"

namespace shooter_data {

struct NamedSample {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// The playfield as the player sees it.
void write_playfield_sheet(const std::filesystem::path& path, const IndexedImage& screen,
                           const GamePalette& palette);

// The eleven bitmaps of "mapy.bin", decoded from the file's bytes, enlarged 4x on colour 13.
void write_bitmap_sheet(const std::filesystem::path& path, std::span<const std::uint8_t> mapy,
                        const GamePalette& palette);

// A game screen composed the way the game copies its sprites: falling symbols, hit sprites,
// shots, the launcher and progress marks over the playfield; and the sprite sheet below it.
void write_mock_screens(const std::filesystem::path& game_path,
                        const std::filesystem::path& sheet_path, const IndexedImage& screen,
                        std::span<const std::uint8_t> mapy, const GamePalette& palette);

// The sixteen colours and the text colours on the backgrounds they are written on, and a
// sketch of the title screen's colours.
void write_colour_sheet(const std::filesystem::path& path, const GamePalette& palette);

// Each sample as a waveform, with its 1-bit speaker form underneath.
void write_waveform_sheet(const std::filesystem::path& path,
                          const std::vector<NamedSample>& samples);

}  // namespace shooter_data
