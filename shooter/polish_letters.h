// Small helpers on key codes that are letters: Latin A-Z and a-z and the eighteen Polish
// letters of the Mazovia code page (0x86, 0x8D, 0x8F, 0x90, 0x91, 0x92, 0x95, 0x98, 0x9C,
// 0x9E, 0xA0-0xA7).
#pragma once

#include <cstdint>

namespace shooter {

// 1 for a letter, 0 for anything else (every code of 256 and more included).
int is_letter_key(std::uint16_t code);
// The capital of a small letter; any other code unchanged.
std::uint16_t upper_pl(std::uint16_t code);
// The small letter of a capital; any other code unchanged.
std::uint16_t lower_pl(std::uint16_t code);

}  // namespace shooter
