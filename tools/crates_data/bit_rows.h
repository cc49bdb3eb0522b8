// One-bit pictures packed the way the game stores them: bit 7 of a byte the leftmost pixel,
// rows top to bottom.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tools/shooter_data/indexed_image.h"

namespace crates_data {

// Appends `rows` rows of `row_bytes` bytes taken from the picture at (x, y); a pixel of
// colour `colour` is a set bit.
void append_bit_rows(std::vector<std::uint8_t>& out, const shooter_data::IndexedImage& image, int x,
                     int y, int row_bytes, int rows, std::uint8_t colour);

// Paints the set bits of `rows` rows of `row_bytes` bytes (each row `stride` bytes after the
// previous) in `colour` with the top-left pixel at (x, y); clear bits leave the image as it is.
void paint_bit_rows(shooter_data::IndexedImage& image, std::span<const std::uint8_t> bytes,
                    int row_bytes, int stride, int rows, int x, int y, std::uint8_t colour);

}  // namespace crates_data
