// GRA, the round mechanics: drawing a rhythm pattern, the run-in, the demonstration on
// the upper track, the child's run on the lower one, the run-out, the continuous game and
// the title intro.
#pragma once

#include <cstdint>

namespace hurdles {

extern const std::int16_t pozmax[8];
extern std::int16_t pozycje[10];
extern std::int16_t pozycje_old[10];
extern std::int16_t plotpoz[8];
extern std::int16_t ludpoz;
extern std::int16_t ludpozg;
extern std::int16_t ludpozd;
extern std::int16_t lastpoz;
extern std::int16_t torpoz;
extern std::int16_t ptytab[70];
extern std::int16_t ilep;
extern std::int16_t lpvis;
extern std::int16_t fpvis;

// One display frame (wait_vga of the player).
void wait_vr();

void losuj_wzor(int count);  // a new pattern, never the one before
void losowanie(int count, int nowy);
void wjazd(int count);
void ruch_g();
int ruch_d();  // 1 success, 0 failure, -1 Esc
void wyjazd(int count);
void losowanie_c(int count, int nowy);
int grawew_c();  // 1 success, 0 failure, -1 Esc
void wstep();

}  // namespace hurdles
