// EKRAN: the figure sets and the people images, the hidden sprite page built from them,
// the landscape with its hills and boards, the latched copies of the helicopter, the crate
// and the people, the frame step locked to the display, and the intro animation.
//
// Horizontal units: pixels for gorka; byte columns for ludek; units of 2 pixels for
// helikopter, skrzynka, skresl and figurka (x addresses byte column x div 4).
#pragma once

#include <array>
#include <cstdint>

namespace crates {

// ---- figure sets and people images ----

// A figure: 32 x 26 pixels, one bit per pixel, 4 bytes a row (bit 7 of the first byte
// the leftmost pixel), rows top to bottom.
inline constexpr int kFigureRowBytes = 4;
inline constexpr int kFigureRows = 26;
inline constexpr int kFigureBytes = kFigureRowBytes * kFigureRows;  // 104
inline constexpr int kMaxFigures = 40;

struct FigureSet {
    const char* file;
    int figures;
    const char* what;  // as the messages call the file
};
// Set 0 shapes, 1 symbols, 2 digits, 3 arrows.
inline constexpr std::array<FigureSet, 4> kFigureSets = {{
    {"plamoty.bin", 36, "the shapes (36 figures of 26 rows of 4 bytes)"},
    {"symbole.bin", 36, "the symbols (36 figures of 26 rows of 4 bytes)"},
    {"drobaty.bin", 40, "the digits (40 figures of 26 rows of 4 bytes)"},
    {"strzamki.bin", 36, "the arrows (36 figures of 26 rows of 4 bytes)"},
}};

// The figures of the set loaded last, from the start (room for 40).
extern std::uint8_t f0tab[kMaxFigures * kFigureBytes];  // 4160 bytes

// "ludki.bin": three layers (colours 0, 15, 12 in that order) of 32 rows x 50 bytes; the
// ten 40 x 32 poses side by side, pose p in bytes 5p .. 5p + 4 of every row.
inline constexpr const char* kPeopleFile = "ludki.bin";
inline constexpr const char* kPeopleWhat = "the people images (three layers of ten 40 x 32 poses)";
inline constexpr int kPoses = 10;
inline constexpr int kPoseBytes = 5;
inline constexpr int kPeopleRows = 32;
inline constexpr int kPeopleRowBytes = kPoses * kPoseBytes;         // 50
inline constexpr int kPeopleLayer = kPeopleRows * kPeopleRowBytes;  // 1600
inline constexpr int kPeopleBytes = 3 * kPeopleLayer;               // 4800
inline constexpr std::array<std::uint8_t, 3> kPeopleColours = {0, 15, 12};
extern std::uint8_t ltab[kPeopleBytes];

// The crate frame at four shifts (6 rows of 20 bytes, colour 8) and its white panel row
// (colour 15); copy j of a row is bytes 5j .. 5j + 4, the crate starting at pixel 2j + 2.
extern const std::uint8_t gtab[6 * 20];
extern const std::uint8_t wtab[20];
// The colours a crate's figure is painted in.
extern const std::uint8_t kolor_tab[6];
// Scratch row for the shifted figure copies (20 of its bytes are used).
extern std::uint8_t rysbufor[24];

// Reads the figures of set 0-3 into f0tab. A file that is missing or holds fewer than the
// set's figures stops the program (pc::DataFileError naming the file, the bytes expected
// and where it was looked for); bytes past the set's figures are not read.
void pliki(int set);
// Reads the 4800 bytes of "ludki.bin" into ltab; missing or short stops the program.
void ludplik();

// ---- the hidden page (segment shscreen, 80 bytes a row, 339 rows) ----

inline constexpr int kHiddenRows = 339;
inline constexpr int kHiddenRowOffset = 480;  // hidden row h is visible-page row 480 + h
inline constexpr int kHelicopterRow = 0;      // rows 0-21: image i at bytes 8i .. 8i + 7
inline constexpr int kFigureCellRow = 22;     // figure k: row 22 + 26 (k div 4), byte 20 (k mod 4)
inline constexpr int kFigureCellBytes = 20;   // four 5-byte shifted copies
inline constexpr int kPeopleRow = 282;        // rows 282-313: pose p at bytes 5p .. 5p + 4
inline constexpr int kSkyRow = 314;           // rows 314-331: sky
inline constexpr int kCrateFrameRow = 332;    // rows 332-337: gtab, wtab over 334 and 335
inline constexpr int kCrateCopyBytes = 5;     // one shifted crate copy

// Loads the figure set and builds the whole hidden page: helicopter images, the figure
// cells (every figure at four shifts on the crate panel, in a random colour of kolor_tab),
// the people poses over the ground pattern, the sky rows and the crate frame.
void ekran_wirtualny(int set);
// Figure k of f0tab into its cell of the hidden page, in a random colour of kolor_tab.
void figurka_wirtualna(int k);
// Figure k of f0tab, unshifted, in colour 1 on the visible page: rows y .. y + 25, bytes
// from column x div 4 (x in 2-pixel units, a multiple of 4).
void figurka(int k, int x, int y);

// ---- the landscape ----

// Hill i (0 .. n - 1, counted from the right) is centred on pixel 544 - 72 i; its board
// is a 32 x 32 square at 2-pixel unit 264 - 36 i (pixel 528 - 72 i), rows 339-370.
constexpr int hill_centre(int i) {
    return 544 - 72 * i;
}
constexpr int board_unit(int i) {
    return 264 - 36 * i;
}
inline constexpr int kBoardRow = 339;
inline constexpr int kBoardFigureRow = 342;  // where figurka lays a board's figure
inline constexpr int kCratePlaceRow = 295;   // top row of a crate resting on a hill
inline constexpr int kPathRow = 380;         // rows 380-411: the people's path
inline constexpr std::uint8_t kSkyColour = 11;

// Sky, lines and grass, the path, five clouds, n hills and their boards.
void ekran_gry(int n);
// One hill centred on pixel x.
void gorka(int x);

// ---- the characters ----

// Pose p (0-9) to the path rows 380-411, byte columns b .. b + 4.
void ludek(int p, int b);
// Helicopter image x mod 8 at rows y .. y + 21, left edge at pixel 2x (x from -32 to 320),
// clipped at both screen edges.
void helikopter(int x, int y);
// The crate carrying figure k, its frame at pixel 2x + 2, rows y .. y + 31; the dy rows
// above it (y - dy .. y - 1) become sky, wiping the crate's old top after a fall of dy.
void skrzynka(int k, int x, int y, int dy);
// A bar in colour c over rows y .. y + h - 1: at byte column x div 4 the mask lm, then w
// bytes 0xFF, then the mask rm.
void skresl(int x, int w, std::uint8_t lm, std::uint8_t rm, int y, int h, std::uint8_t c);

// ---- the frame step ----
//
// With the timer service installed (inicjuj_zegar): czas_linii once per animation; then
// each step: zacznij_krok; wait6; the upper sprites; wait5; the people; dokoncz_krok;
// the step's sound.

inline constexpr int kMaxFrameTicks = 220;  // a longer measured frame is measured again
inline constexpr int kMinStepTicks = 100;   // no step is shorter

// Measures dlugosc_cyklu_wyswietlania, the display frame in timer ticks.
void czas_linii();
// Waits until the beam is in the last quarter of the frame.
void wait6();
// Waits until the retrace has begun a new frame.
void wait5();
// licznik_przerwan := 0: the start of a step.
void zacznij_krok();
// Waits until licznik_przerwan >= 100: the end of a step.
void dokoncz_krok();

// ---- the intro ----

// The title letters the helicopter drops: "PLAMOTY", "DROBATY", "STRZAMKI", one
// letter and a NUL each.
extern const char napw[22][2];
// The intro over the title scene: the helicopter writes the three words while the people
// walk and wave, to the tune, until Space or Esc. Installs the timer service and the
// keyboard handler and removes both before it returns.
void wstep();

}  // namespace crates
