// A 640x480 16-colour screen picture as four bit planes of 38 400 bytes (80 bytes per row,
// most significant bit = leftmost pixel, plane k = bit k of the colour).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "tools/shooter_data/indexed_image.h"

namespace shooter_data {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr int kPlaneBytes = kScreenWidth / 8 * kScreenHeight;

using Planes = std::array<std::vector<std::uint8_t>, 4>;

Planes to_planes(const IndexedImage& screen);
IndexedImage from_planes(const std::array<std::span<const std::uint8_t>, 4>& planes);

}  // namespace shooter_data
