// MAIN and the frame of GRA: start-up in its fixed order, the title, the loop around the
// options screen, the ten-round game and the continuous game, the closing screen.
#pragma once

#include <cstdint>

namespace hurdles {

// What the program is doing now; the demo player reads it.
enum class Stage : std::uint8_t {
    kStarting,
    kTitle,  // the intro and its reward, until a key
    kOptions,
    kRounds,      // the ten-round game
    kContinuous,  // the continuous game
    kReward,      // the reward after a won game, until a key
    kFarewell,
};
extern Stage stage;

// The DOS-level main: argv[0] is the program's own path.
int dos_main(int argc, char** argv);
// Checks that every data file is there and long enough, before anything is shown; a
// problem stops the program with one message listing every file.
void check_data_files();
void gra();
void poczatek();
void koniec();
void ekran_tyt();
void ekran_kon();
// The accent count of the next pattern, drawn from ilemin..ilemax.
int draw_count();
// The ten-round game and the continuous game, from the options screen's choice.
void dziesiec_rund();
void gra_ciagla();

}  // namespace hurdles
