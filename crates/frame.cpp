// The frame of crates: start-up, the title scene and its intro, the option screen with
// its three rows, the game kinds it starts, and the farewell scene.
#include "crates/frame.h"

#include <string>

#include "common/data_files.h"
#include "common/draw.h"
#include "common/option_widgets.h"
#include "common/rgb.h"
#include "common/text.h"
#include "crates/ekran.h"
#include "crates/rounds.h"
#include "platform/data_file_error.h"
#include "platform/pc.h"

namespace crates {

// Kept between visits to the option screen, so a return from a round shows the last choice;
// first_screen adds it to '1' for its result.
std::int16_t rodzaj = 0;
std::int16_t tempo = 0;
std::int16_t ilprob = 1;
Stage stage = Stage::kStarting;

namespace {

constexpr int kEsc = 27;
constexpr int kRows = 3;

constexpr std::uint8_t kBackground = 3;
// Hill centres run from pixel 544 down to 544 - 72 * 6 = 112.
constexpr int kTitleHills = 7;

// The files read at a fixed size, with the least length that holds what is read.
struct NeededFile {
    const char* name;
    std::int32_t least;
    const char* what;
};
// The figure sets are not listed here, because check_data_files takes their lengths from
// kFigureSets.
constexpr NeededFile kNeededFiles[] = {
    {kFont2kFile, 512, kFont2kWhat},
    {kFontmFile, 3584, kFontmWhat},
    {"Z.BIN", 2048, kEmblemWhat},
    {kPeopleFile, kPeopleBytes, kPeopleWhat},
};

constexpr const char* kKindLabels[kKinds] = {"FIGURY 1", "FIGURY 2", "FIGURY 3",
                                             "SYMBOLE",  "CYFRY",    "STRZAMKI"};

void fade_in() {
    screen_on(0, 64, bufor);
}
void fade_out() {
    screen_off(0, 64, bufor);
}

// Clears the value box of `row` and draws its three-line bevel.
void value_box(int row) {
    // Row 0 spans 105-164, row 1 210-269 and row 2 315-374. The block counts in byte columns: 45
    // to 74 are pixels 360 to 599, the same edges as the outer rectangle.
    const int y0 = 105 + 105 * row;
    const int y1 = 164 + 105 * row;
    block(45, y0, 74, y1, 11, kVisibleSegment);
    rectangle(360, y0, 599, y1, 0);
    rectangle(361, y0 + 1, 598, y1 - 1, 8);
    rectangle(362, y0 + 2, 597, y1 - 2, 7);
}

void value_text(int row, const char* text, int spacing) {
    pisz_2k(376, 149 + 105 * row, text, spacing, 14, 4);
}

// v + 1 or v - 1 within first .. last, wrapping round.
std::int16_t stepped(std::int16_t v, bool up, int first, int last) {
    const int span = last - first + 1;
    // Stepping down adds span - 1 instead of subtracting 1, since % would give a negative
    // remainder at the first value. In 1 .. 3, down from 1 gives (0 + 2) % 3 = 2, hence 3; up from
    // 3 gives 3 % 3 = 0, hence 1.
    const int from_first = (v - first + (up ? 1 : span - 1)) % span;
    return static_cast<std::int16_t>(first + from_first);
}

void start(int choice) {
    if (choice >= '1' && choice <= '6') gra_rodzaju(choice - '1');
}

}  // namespace

void pisz_rodzaj_gry() {
    value_box(0);
    if (rodzaj >= 0 && rodzaj < kKinds) value_text(0, kKindLabels[rodzaj], 2);
}

void pisz_tempo_gry() {
    value_box(1);
    if (tempo == 0)
        value_text(1, "WOLNE", 4);
    else if (tempo == 1)
        value_text(1, "\x98REDNIE", 3);
    else if (tempo == 2)
        value_text(1, "SZYBKIE", 3);
}

void pisz_liczbe_p() {
    value_box(2);
    if (ilprob >= 1 && ilprob <= kMostPasses) {
        // One character is enough only while kMostPasses stays below 10.
        const char text[2] = {static_cast<char>('0' + ilprob), 0};
        value_text(2, text, 4);
    }
}

int first_screen() {
    stage = Stage::kOptions;
    int selected = 0;
    // Set before the loop so that Enter without any change still returns the current kind.
    int result = '1' + rodzaj;
    pas(60, 419, kBackground);
    for (int r = 0; r < kRows; ++r) ramka_opcji(r);
    pisz_rodzaj_gry();
    pisz_tempo_gry();
    pisz_liczbe_p();
    pisz_tytul();
    strzalki(0);
    fade_in();
    for (;;) {
        const int key = rkey();
        if (key == rkey_code::kEnter) break;
        if (key == rkey_code::kEsc) {
            result = kEsc;
            break;
        }
        if (key == rkey_code::kUp || key == rkey_code::kDown) {
            // Down counts as up here because row numbers grow downwards; from row 2 it wraps to
            // row 0.
            selected =
                stepped(static_cast<std::int16_t>(selected), key == rkey_code::kDown, 0, kRows - 1);
            strzalki(selected);
            continue;
        }
        if (key != rkey_code::kRight && key != rkey_code::kLeft) continue;
        const bool right = key == rkey_code::kRight;
        if (selected == 0) {
            rodzaj = stepped(rodzaj, right, 0, kKinds - 1);
            // The result must follow each change of rodzaj, or Enter would start the kind shown
            // earlier.
            result = '1' + rodzaj;
            pisz_rodzaj_gry();
        } else if (selected == 1) {
            tempo = stepped(tempo, right, 0, kTempos - 1);
            pisz_tempo_gry();
        } else {
            ilprob = stepped(ilprob, right, 1, kMostPasses);
            pisz_liczbe_p();
        }
    }
    fade_out();
    return result;
}

// Needs ltab filled by ludplik, since ekran_wirtualny paints the poses from it. The two people
// stand at columns 8 and 75, where wstep picks them up: its right person starts at n = 150, and
// (150 + 1) / 2 = 75.
void ekran_p() {
    ekran_wirtualny(0);
    ekran_gry(kTitleHills);
    znaczek();
    ludek(0, 8);
    ludek(8, 75);
}

void ekran_k() {
    ekran_p();
    pisz_2k(160, 83, "DO WIDZENIA", 4, 14, 2);
    pisz_2k(35, 263, "ZAGRAJ JESZCZE KIEDY\x98 !", 4, 14, 1);
}

void main_screen() {
    stage = Stage::kIntro;
    // The scene is drawn while faded out and shown complete; the closing fade_out likewise leaves
    // the screen ready for first_screen to draw on.
    fade_out();
    ekran_p();
    set_border_color(1);
    fade_in();
    wstep();
    fade_out();
}

void end_screen() {
    stage = Stage::kFarewell;
    ekran_k();
    fade_in();
    pc::getch();
}

// Problems are collected over all files before stopping, so one message can name every bad file.
void check_data_files() {
    pc::DataProblems problems;
    for (const NeededFile& f : kNeededFiles) check_data_file(problems, f.name, f.least, f.what);
    for (const FigureSet& s : kFigureSets)
        check_data_file(problems, s.file, s.figures * kFigureBytes, s.what);
    stop_if_any(problems);
}

void gra() {
    // Seeded before main_screen, because building the hidden page already draws random figure
    // colours.
    pc::srand(static_cast<unsigned>(pc::time()));
    wczytanie_fontu();
    ludplik();
    main_screen();
    program_started();
    for (;;) {
        const int choice = first_screen();
        if (choice == kEsc) break;
        start(choice);
    }
    end_screen();
}

int dos_main(int argc, char** argv) {
    set_program_dir(argc > 0 ? argv[0] : nullptr);
    stage = Stage::kStarting;
    // Checked before the switch to graphics mode 0x12, so a failure stops the program with the
    // screen mode unchanged.
    check_data_files();
    pc::bios_set_mode(0x12);
    gra();
    pc::bios_set_mode(3);
    return 0;
}

}  // namespace crates
