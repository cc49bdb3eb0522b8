// The option-screen widgets shared by hurdles and crates: banners, label frames, the
// arrow marks and the key reading of the options loop.
#pragma once

#include <cstdint>

#include "common/variant.h"

#if defined(PC_VARIANT_HURDLES) || defined(PC_VARIANT_CRATES)
// What rkey returns for the keys of the options loop.
namespace rkey_code {
inline constexpr std::uint16_t kOther = 0;  // any other key, after a beep
inline constexpr std::uint16_t kUp = 1;
inline constexpr std::uint16_t kRight = 2;
inline constexpr std::uint16_t kDown = 3;
inline constexpr std::uint16_t kLeft = 4;
inline constexpr std::uint16_t kEnter = 13;
inline constexpr std::uint16_t kEsc = 27;
}  // namespace rkey_code

// The next key of the options loop as an rkey_code.
std::uint16_t rkey();
// What rkey sounds for a key the options loop does not use: the console's bell, unless the
// program has set a sound of its own (nullptr puts the bell back).
using KeySound = void (*)();
void set_unexpected_key_sound(KeySound sound);
void strzalki(int selected);
void pisz_tytul();
void ramka_opcji(int n);
#endif
