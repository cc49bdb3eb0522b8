// MAIN and the frame of GRA: start-up in its fixed order, the title, the loop around the
// options screen, the ten-round game and the continuous game, the closing screen.
#pragma once

namespace hurdles {

// The DOS-level main: argv[0] is the program's own path.
int dos_main(int argc, char** argv);
void gra();
void poczatek();
void koniec();
void ekran_tyt();
void ekran_kon();
// The accent count of the next pattern, drawn from ilemin..ilemax.
int draw_count();

}  // namespace hurdles
