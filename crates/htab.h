// The helicopter images painted into the hidden page: eight images of 64 x 22 pixels, one
// bit per pixel (bit 7 of a byte the leftmost pixel), image after image, each image row
// after row. Image i has the body (rows 9-21) shifted right by 2 (i mod 4) pixels and the
// rotors (rows 0-8) in the i-th of eight phases. The table is generated from the pixel art
// in assets/crates by tools/crates_data (library crates_pictures).
#pragma once

#include <cstdint>

namespace crates {

inline constexpr int kHelicopterImages = 8, kHelicopterBytes = 8, kHelicopterRows = 22;
extern const std::uint8_t htab[kHelicopterImages * kHelicopterBytes * kHelicopterRows];

}  // namespace crates
