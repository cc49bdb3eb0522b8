/*
 * Draws the title screen and runs the congratulations animation. The title path sets the video
 * mode, loads both fonts and the emblem, and starts drawing only once no data problem is left,
 * since its text needs the fonts. The congratulations reuse the playfield's own symbols, sprites
 * and object table, so they overwrite whatever the game left there.
 */
#include "shooter/screens.h"

#include <cstring>

#include "common/data_files.h"
#include "common/draw.h"
#include "common/text.h"
#include "common/write_modes.h"
#include "platform/pc.h"
#include "shooter/keyboard.h"
#include "shooter/play.h"
#include "shooter/playfield.h"

namespace shooter {

// Mazovia: ó 0xA2, ł 0x92, ź 0xA6, ę 0x91, ć 0x8D.
const char* const kCreditsBlock[5] = {
    "                        OPRACOWALI:",
    "Program i grafika:   zesp\xA2\x92 projektu MIGOTKI",
    "D\xA6wi\x91ki:             zesp\xA2\x92 projektu MIGOTKI",
    "Pr\xA2"
    "by z dzie\x8D"
    "mi:     zesp\xA2\x92 projektu MIGOTKI",
    "Kroje pisma:         wolne czcionki z Debiana",
};

// The title screen's files come from the current directory, or from beside the program
// when the current directory lacks them (common/data_files.h).
// The emblem, like the fonts, must be there whole, though nothing draws it.
void load_title_files(pc::DataProblems& problems) {
    wczytaj_font_2k(problems);
    const int handle = open_data_file("znaczek.bin");
    if (handle < 0) {
        problems.add("znaczek.bin", kEmblemWhat, pc::why_not_opened(pc::dos_error()),
                     data_file_places());
    } else {
        const int count = pc::dos_read(handle, {znaczek_bin, sizeof znaczek_bin});
        pc::dos_close(handle);
        // A failed read returns a negative count; the cast keeps this comparison signed so that it
        // lands here too, reported as 0 bytes read.
        if (count < static_cast<int>(sizeof znaczek_bin))
            problems.add("znaczek.bin", kEmblemWhat,
                         pc::too_short(sizeof znaczek_bin, count < 0 ? 0 : count),
                         data_file_places());
    }
    wczytaj_fontm(problems);
}

void title_screen() {
    pc::bios_set_mode(0x12);
    pc::srand(static_cast<unsigned>(pc::time()));
    {
        pc::DataProblems problems;
        load_title_files(problems);
        // Checked once after all three loads, so a single error can list every bad file.
        stop_if_any(problems);
    }

    pas(0, 410, 15);
    pas(410, 479, 11);
    for (int i = 0; i < 2000; ++i) {
        const int column = random(80);
        const int row = random(390);
        const int colour = random(15);
        const int letter = random(25);
        const int small = random(2);
        tryb3(static_cast<std::uint8_t>(colour));
        // Adding 32 turns a capital into its small letter: letter 2 with small 1 gives 65 + 2 + 32
        // = 99, 'c'.
        font(column, row, static_cast<std::uint8_t>('A' + letter + 32 * small));
    }
    pisz_2k_dzwiek(205, 225, kTitleWord, 14, 12, 7);
    tryb3(0);
    // Lines start at rows 416, 428, 440, 452 and 464, inside the lower band.
    for (int i = 0; i < 5; ++i) napis(8, 416 + 12 * i, kCreditsBlock[i]);
    read_key();
}

void congratulations() {
    std::memcpy(symbols, kCongratulations, sizeof kCongratulations);
    render_symbols();
    reset_objects();
    launcher_index = -1;
    for (int i = 0; i < 11; ++i) {
        Object& o = objects[i];
        o.active = 0;
        o.dirty = 0;
        // Letters sit side by side, 6 columns each: the first at 13, the last at 73.
        o.x = static_cast<std::int16_t>(13 + 6 * i);
        o.y = 200;
        o.width = 6;
        o.height = 53;
        o.symbol = symbols[i];
        o.sprite = symbol_sprites[i];
        o.falling = 1;
    }
    // Objects were all set up inactive, so activating one per frame makes the word appear letter
    // by letter.
    for (int i = 0; i < 11; ++i) {
        objects[i].active = 1;
        objects[i].dirty = 1;
        draw_frame();
        pc::sound(500);
        pc::nosound();
    }
    while (pc::bios_key_ready()) pc::bios_read_key();
    // Keys pressed during the animation were drained above, so this waits for a fresh one.
    pc::bios_read_key();
}

}  // namespace shooter
