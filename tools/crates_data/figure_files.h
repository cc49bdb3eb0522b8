// The four figure-set files: headerless arrays of 104-byte figures, 32 x 26 pixels at one bit
// a pixel (4 bytes a row), made from the picture books assets/crates/<set>.txt.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/crates_data/picture_book.h"

namespace crates_data {

inline constexpr int kFigureWidth = 32;
inline constexpr int kFigureHeight = 26;
inline constexpr int kFigureBytes = kFigureWidth / 8 * kFigureHeight;
// A crate shows the figure over its white panel, which covers figure columns 2-29; pixels
// outside these columns would paint over the crate's frame.
inline constexpr int kFirstPanelColumn = 2;
inline constexpr int kLastPanelColumn = 29;

struct FigureFile {
    const char* file;   // in the run directory
    const char* asset;  // picture book in assets/crates
    int figures;
    int variants;  // drawings of one kind, consecutive in the file (1: every figure its own)
};

inline constexpr std::array<FigureFile, 4> kFigureFiles = {{
    {"plamoty.bin", "plamoty.txt", 36, 3},
    {"symbole.bin", "symbole.txt", 36, 1},
    {"drobaty.bin", "drobaty.txt", 40, 4},
    {"strzamki.bin", "strzamki.txt", 36, 4},
}};

// The file's bytes; every picture must use only colours 0 (clear) and 1 (set), have at least
// one set pixel and keep inside the panel columns.
std::vector<std::uint8_t> figure_file(const PictureBook& book, const FigureFile& set);

}  // namespace crates_data
