// The option-screen widgets shared by hurdles and crates: banners, label frames, the
// arrow marks and the key reading of the options loop.
#pragma once

#include <cstdint>

#include "common/variant.h"

#if defined(PC_VARIANT_HURDLES) || defined(PC_VARIANT_CRATES)
// 13 Enter, 27 Esc, 1 Up, 2 Right, 3 Down, 4 Left, 0 any other key (after a beep).
std::uint16_t rkey();
void strzalki(int selected);
void pisz_tytul();
void ramka_opcji(int n);
#endif

#if defined(PC_VARIANT_HURDLES)
// Provided by hurdles: the card was found (rkey gongs instead of beeping).
extern int sb_jest;
void gong();
#endif
