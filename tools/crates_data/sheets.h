// PNG contact sheets of what the generator wrote, decoded again from the written bytes, for a
// person to judge the art: every figure on a board and on a crate as the game shows them, the
// people's poses on the path, the helicopter images with a hanging crate, and a game screen
// put together from all of them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "tools/crates_data/figure_files.h"
#include "tools/shooter_data/indexed_image.h"

namespace crates_data {

struct WrittenFigures {
    FigureFile set;
    std::vector<std::uint8_t> bytes;
};

// One sheet per set: a kind a row, each figure on a board and beside it on a crate.
void write_figure_sheet(const std::filesystem::path& path, const WrittenFigures& figures);

// The ten poses enlarged over the ground, and the two people walking along a stretch of path.
void write_people_sheet(const std::filesystem::path& path, std::span<const std::uint8_t> ludki);

// The eight images on the sky, each with a crate under its hook as the game hangs it.
void write_helicopter_sheet(const std::filesystem::path& path, std::span<const std::uint8_t> htab,
                            std::span<const std::uint8_t> crate_figures);

// A game screen of the set: hills, boards with their figures, the helicopter carrying a crate,
// a crate standing on a hill and the two people on the path.
void write_scene_sheet(const std::filesystem::path& path, const WrittenFigures& figures,
                       std::span<const std::uint8_t> ludki, std::span<const std::uint8_t> htab);

}  // namespace crates_data
