// Writes the playfield data as a C++ source file defining shooter::playfield_picture().
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace shooter_data {

std::string playfield_source(std::span<const std::uint8_t> blob);

}  // namespace shooter_data
