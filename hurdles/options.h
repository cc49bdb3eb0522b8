// The options screen of hurdles: game kind, tempo and the range of the number of accents.
#pragma once

#include <cstdint>

namespace hurdles {

extern std::int16_t rodzaj;  // 0-3
extern std::int16_t tempo;   // 1 slow, 2 fast: position units a frame
extern std::int16_t ilemin;  // 2-7
extern std::int16_t ilemax;  // 2-7, never below ilemin
extern std::int16_t jestg;   // fences drawn on the upper track
extern std::int16_t jestd;   // fences drawn on the lower track
extern char strpom[5];

// Runs the screen (entered dark, left dark): rodzaj + 1 on Enter, 27 on Esc.
int wybor();
void pisz_rodzaj_gry();
void pisz_tempo_gry();
void pisz_od();
void pisz_do();

}  // namespace hurdles
