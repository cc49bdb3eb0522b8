// The frame of hurdles: start-up in its fixed order, the title sequence, the loop around
// the options screen, the two ways of playing with their success feedback, and the
// closing screen.
#include "hurdles/frame.h"

#include <string>

#include "common/credits.h"
#include "common/data_files.h"
#include "common/draw.h"
#include "common/option_widgets.h"
#include "common/rgb.h"
#include "common/text.h"
#include "common/write_modes.h"
#include "hurdles/options.h"
#include "hurdles/playfm.h"
#include "hurdles/reward.h"
#include "hurdles/rounds.h"
#include "hurdles/sample_set.h"
#include "hurdles/screen.h"
#include "platform/data_file_error.h"
#include "platform/pc.h"

namespace hurdles {

// Control runs from dos_main through gra, which prepares font and sound, shows the title, then
// alternates between wybor and one of the two game loops until Esc. Screens are drawn while the
// display is dark and then faded in, and both game loops fade out before returning because wybor
// expects to be entered dark. The global stage is set at each change of phase so that other code
// can follow the program. In the game loops the variable last carries the result of one round into
// the preparation of the next.
Stage stage = Stage::kStarting;

namespace {

constexpr int kRoundsToWin = 10;
constexpr int kEsc = 27;
constexpr int kContinuousChoice = 4;

constexpr const char* kCreditsHeading = "           OPRACOWALI:";

// The files besides the pictures read at a fixed size, with the least length that holds
// what is read.
struct NeededFile {
    const char* name;
    std::int32_t least;
    const char* what;
};
constexpr NeededFile kNeededFiles[] = {
    {"Z.BIN", 2048, kEmblemWhat},        {kFont2kFile, 512, kFont2kWhat},
    {kFontmFile, 3584, kFontmWhat},      {kInstrumentFile, kInstrumentBytes, kInstrumentWhat},
    {kRewardTune, kLineSize, kTuneWhat},
};

void fade_in() {
    screen_on(0, 64, bufor);
}
void fade_out() {
    screen_off(0, 64, bufor);
}

// The credits block in the 8x14 font: light blue with a black copy one row lower over it.
void credits() {
    const char* lines[5] = {kCreditsHeading, kCreditsLines[0], kCreditsLines[1], kCreditsLines[2],
                            kCreditsLines[3]};
    tryb3(9);
    for (int i = 0; i < 5; ++i) napis(9, 414 + 12 * i, lines[i]);
    tryb3(0);
    for (int i = 0; i < 5; ++i) napis(9, 415 + 12 * i, lines[i]);
}

void next_sound() {
    if (NSounds == 0) return;
    // Wraps to the first sound after the last: with NSounds at 3 the numbers run 0, 1, 2, 0.
    if (++NrSound >= NSounds) NrSound = 0;
}

void wspaniale() {
    pisz_2k(180, 120, "WSPANIALE !", 5, 14, 4);
    stage = Stage::kReward;
    gra_kol();
}

// The chirp of a success without a card, after the 880 Hz tone of xsound.
void chirp() {
    pc::delay(20);
    pc::sound(1720);
    pc::delay(20);
    pc::sound(3440);
    pc::delay(20);
    pc::nosound();
}

}  // namespace

void check_data_files() {
    pc::DataProblems problems;
    for (const PictureFile& f : kPictureFiles)
        check_data_file(problems, f.name, picture_file_size(f), kPictureWhat);
    for (const NeededFile& f : kNeededFiles) check_data_file(problems, f.name, f.least, f.what);
    stop_if_any(problems);
}

int draw_count() {
    if (ilemin == ilemax) return ilemin;
    // Scales a random value to ilemin..ilemax inclusive: for 2..7 there are six counts, so 0 gives
    // 2 and 32767 * 6 / 32768 = 5 gives 7. The product can exceed 16 bits, hence the 32-bit cast.
    return ilemin +
           static_cast<int>(static_cast<std::int32_t>(pc::rand()) * (ilemax + 1 - ilemin) / 32768);
}

void dziesiec_rund() {
    stage = Stage::kRounds;
    ekran_g();
    fade_in();
    int last = 1;
    int successes = 0;
    int count = 0;
    while (successes < kRoundsToWin) {
        init_dzwiek();
        // A new count is drawn for the first round and after a success; after a result of 0 the
        // old count stays, and losowanie is told so through last.
        if (last != 0) count = draw_count();
        losowanie(count, last);
        wjazd(count);
        ruch_g();
        last = ruch_d();
        // Quitting skips the exit run and leaves successes below ten, so only the fade-out
        // follows.
        if (last == -1) break;
        if (last == 1) {
            xsound(880);
            if (sb_jest == 1) gong();
            okienko(successes, 1);
            ++successes;
            if (sb_jest == 0) chirp();
        }
        wyjazd(count);
        next_sound();
    }
    if (successes == kRoundsToWin) wspaniale();
    fade_out();
}

void gra_ciagla() {
    stage = Stage::kContinuous;
    ekran_g();
    fade_in();
    int last = 1;
    int count = 0;
    do {
        // The loop repeats only on 0, so last is nonzero in the first pass alone and the count
        // drawn there serves the whole game.
        if (last != 0) count = draw_count();
        losowanie_c(count, last);
        init_dzwiek();
        last = grawew_c();
        next_sound();
    } while (last == 0);
    if (last == 1) wspaniale();
    fade_out();
}

void ekran_tyt() {
    pc::DataProblems problems;
    wczytaj_z_bin(problems);
    stop_if_any(problems);
    ekran_gry();
    credits();
}

void ekran_kon() {
    ekran_tyt();
    pisz_2k(170, 310, "DO WIDZENIA", 4, 14, 2);
    pisz_2k(35, 55, "ZAGRAJ JESZCZE KIEDY\x98 !", 4, 14, 1);
}

void poczatek() {
    stage = Stage::kTitle;
    fade_out();
    ekran_tyt();
    set_border_color(1);
    fade_in();
    wstep();
    fade_out();
}

void koniec() {
    stage = Stage::kFarewell;
    ekran_kon();
    fade_in();
    pc::getch();
}

void gra() {
    pc::srand(static_cast<unsigned>(pc::time()));
    wczytanie_fontu();
    init_sb();
    // An unexpected key on the options screen gongs on the card's synthesiser, or rings
    // the bell without a card.
    set_unexpected_key_sound(sb_jest == 1 ? &gong : nullptr);
    get_sounds();
    poczatek();
    program_started();
    for (;;) {
        stage = Stage::kOptions;
        const int b = wybor();
        if (b < kContinuousChoice)
            dziesiec_rund();
        else if (b == kContinuousChoice)
            gra_ciagla();
        else if (b == kEsc)
            break;
    }
    koniec();
    end_sounds();
    close_sb();
}

int dos_main(int argc, char** argv) {
    set_program_dir(argc > 0 ? argv[0] : nullptr);
    stage = Stage::kStarting;
    check_data_files();
    init_graph();
    screen_virtual();
    gra();
    pc::bios_set_mode(3);
    return 0;
}

}  // namespace hurdles
