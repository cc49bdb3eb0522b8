// The helicopter table htab: eight images of 64 x 22 pixels at one bit a pixel, image after
// image, row after row. The picture book assets/crates/helicopter.txt holds the body (rows
// 9-21 of image 0, titled "body") and the rotors in their eight phases (rows 0-8, titled
// "rotor 0" .. "rotor 7"); image i is rotor phase i over the body, the whole shifted right by
// 2 (i mod 4) pixels.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/crates_data/picture_book.h"
#include "tools/shooter_data/indexed_image.h"

namespace crates_data {

inline constexpr int kHelicopterImages = 8;
inline constexpr int kHelicopterWidth = 64;
inline constexpr int kHelicopterRows = 22;
inline constexpr int kRotorRows = 9;
inline constexpr int kHelicopterImageBytes = kHelicopterWidth / 8 * kHelicopterRows;
// The crate hangs from the hook under the cabin: image 0 has it at pixels 41-42, widened to
// 40-43 in the bottom row.
inline constexpr int kHookLeft = 41;
// The helicopter moves right by at most one byte column a step and its old place is only
// covered by the new copy, so pixels 0-7 stay sky; the last shift (6 pixels) must still fit.
inline constexpr int kFirstHelicopterPixel = 8;
inline constexpr int kLastHelicopterPixel = kHelicopterWidth - 1 - 6;

// The eight images, colour 1 on colour 0.
std::vector<shooter_data::IndexedImage> helicopter_images(const PictureBook& book);

std::vector<std::uint8_t> helicopter_table(const std::vector<shooter_data::IndexedImage>& images);

// The C++ source that defines crates::htab (crates/htab.h) with the table's bytes.
std::string helicopter_source(std::span<const std::uint8_t> table);

}  // namespace crates_data
