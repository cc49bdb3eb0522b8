// The game screen's picture built into the program: a tag, then for each of the four bit
// planes the marker bytes 0x01 0x02 0x03 and the plane's 38 400 bytes (80 bytes per row,
// most significant bit = leftmost pixel). The definition is generated at build time by
// tools/shooter_data from the art in assets/shooter (library shooter_playfield).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace shooter {

// The marker in front of each plane, and the bytes of one plane.
inline constexpr std::array<std::uint8_t, 3> kPlaneMarker = {0x01, 0x02, 0x03};
inline constexpr std::size_t kPlaneBytes = 38400;

std::span<const std::uint8_t> playfield_picture();

}  // namespace shooter
