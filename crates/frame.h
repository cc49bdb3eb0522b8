// MAIN and the frame of SUB2: start-up, the title scene with its intro, the option screen
// with its three value boxes, the dispatch to the six game kinds and the farewell scene.
#pragma once

#include <cstdint>

namespace crates {

// The options chosen on the option screen, kept for the whole run.
extern std::int16_t rodzaj;  // game kind 0-5: FIGURY 1-3, SYMBOLE, CYFRY, STRZAMKI
extern std::int16_t tempo;   // 0 WOLNE, 1 SREDNIE, 2 SZYBKIE
extern std::int16_t ilprob;  // 1-3 passes of a crate

inline constexpr int kKinds = 6;
inline constexpr int kTempos = 3;
inline constexpr int kMostPasses = 3;

// What the program is doing now; the demo player reads it.
enum class Stage : std::uint8_t {
    kStarting,
    kIntro,     // the title scene's intro, until Space or Esc
    kOptions,   // the option screen
    kLayout,    // a person lays the figures on the boards
    kPlay,      // the crates fly
    kFetch,     // the right person fetches a wrong crate
    kWaiting,   // every board is served: the tune plays until Space or Esc
    kClearing,  // a person clears the boards
    kFarewell,
};
extern Stage stage;

// The DOS-level main: argv[0] is the program's own path.
int dos_main(int argc, char** argv);
// Checks that every data file is there and long enough before anything is shown; the
// problems stop the program with one message naming each file.
void check_data_files();
void gra();
void main_screen();
void ekran_p();
// The option screen: '1' + rodzaj on Enter, 27 on Esc.
int first_screen();
void pisz_rodzaj_gry();
void pisz_tempo_gry();
void pisz_liczbe_p();
void end_screen();
void ekran_k();

}  // namespace crates
