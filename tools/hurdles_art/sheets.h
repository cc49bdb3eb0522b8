// PNG contact sheets of the hurdles pictures, for a person to judge the art: the sources,
// the hidden page's sprite rows as the loader paints them, and the files as an image
// viewer shows them.
#pragma once

#include <filesystem>
#include <vector>

#include "tools/hurdles_art/picture_files.h"
#include "tools/shooter_data/game_palette.h"

namespace hurdles_art {

// The standard colours of mode 0x12 (hurdles keeps the palette the BIOS sets).
shooter_data::GamePalette standard_palette();

// The five sources enlarged 8 times, and under them the four shifted copies of each
// moving picture, enlarged 4 times.
void write_art_sheet(const std::filesystem::path& path, const SpriteArt& art);

// Hidden rows 0-31 decoded from the files, in colours, enlarged 4 times, byte columns 0-39
// above 40-79.
void write_sprite_sheet(const std::filesystem::path& path, const std::vector<NamedFile>& files);

// Each file's 1-bit picture (black: painted, white: transparent), enlarged 2 times.
void write_file_sheet(const std::filesystem::path& path, const std::vector<NamedFile>& files);

}  // namespace hurdles_art
