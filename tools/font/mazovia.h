// The Mazovia code page as far as the programs' texts use it: ASCII plus the eighteen
// Polish letters at their Mazovia codes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fontgen {

struct MazoviaLetter {
    std::uint8_t code;
    char32_t unicode;
};

inline constexpr std::array<MazoviaLetter, 18> kPolishLetters{{
    {0x86, U'ą'},
    {0x8D, U'ć'},
    {0x8F, U'Ą'},
    {0x90, U'Ę'},
    {0x91, U'ę'},
    {0x92, U'ł'},
    {0x95, U'Ć'},
    {0x98, U'Ś'},
    {0x9C, U'Ł'},
    {0x9E, U'ś'},
    {0xA0, U'Ź'},
    {0xA1, U'Ż'},
    {0xA2, U'ó'},
    {0xA3, U'Ó'},
    {0xA4, U'ń'},
    {0xA5, U'Ń'},
    {0xA6, U'ź'},
    {0xA7, U'ż'},
}};

// The character a Mazovia code stands for: printable ASCII 0x20–0x7E and the Polish
// letters; nothing for the other codes.
std::optional<char32_t> unicode_of(std::uint8_t code);

// The Mazovia code of a character, if it is one of those above.
std::optional<std::uint8_t> mazovia_code(char32_t unicode);

// A UTF-8 text in Mazovia bytes; throws std::invalid_argument on a character that has
// no code here.
std::string to_mazovia(std::string_view utf8);

}  // namespace fontgen
