// The game screen's picture built into the program: a tag, then for each of the four bit
// planes the marker bytes 0x01 0x02 0x03 and the plane's 38 400 bytes (80 bytes per row,
// most significant bit = leftmost pixel). Generated at build time by shooter_datagen.
#pragma once

#include <cstdint>
#include <span>

namespace shooter {

std::span<const std::uint8_t> playfield_picture();

}  // namespace shooter
