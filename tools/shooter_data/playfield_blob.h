// The playfield picture as the program carries it: a short tag, then for each plane the
// marker bytes 0x01 0x02 0x03 followed by the plane's 38 400 bytes. The program finds each
// plane by searching for the marker from the start of the data, and after the previous plane.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "shooter/playfield_picture.h"
#include "tools/shooter_data/planar_picture.h"

namespace shooter_data {

using shooter::kPlaneMarker;  // the program's format of the picture
inline constexpr std::string_view kPlayfieldTag = "shooter playfield 640x480, 4 planes";

// Throws when the marker occurs anywhere but in front of the four planes, because a search
// would then stop at the wrong place.
std::vector<std::uint8_t> build_playfield_blob(const Planes& planes);

// Finds the four planes the way the program does; throws when a marker is missing or the
// data ends inside a plane.
std::array<std::span<const std::uint8_t>, 4> locate_planes(std::span<const std::uint8_t> blob);

}  // namespace shooter_data
