// The bytes of a generated C++ array: rows of `per_row` hexadecimal literals ("0x3C,"),
// each row indented by four spaces and ended by a line break.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tools {

std::string byte_rows(std::span<const std::uint8_t> bytes, std::size_t per_row);

}  // namespace tools
