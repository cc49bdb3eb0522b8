// The options screen of hurdles: four rows (game kind, tempo, the least and the greatest
// number of accents), each with a value box on the right, chosen with the arrow keys.
#include "hurdles/options.h"

#include <cstring>

#include "common/draw.h"
#include "common/option_widgets.h"
#include "common/rgb.h"
#include "common/text.h"

namespace hurdles {

// These settings outlive a call of wybor, so the screen opens next time with the last choices.
std::int16_t rodzaj = 0;
std::int16_t tempo = 1;
std::int16_t ilemin = 2;
std::int16_t ilemax = 7;
std::int16_t jestg = 1;
std::int16_t jestd = 1;
char strpom[5] = {};

namespace {

constexpr int kRows = 4;
constexpr int kLeastAccents = 2;
constexpr int kMostAccents = 7;
constexpr std::uint8_t kBackground = 2;

struct Kind {
    const char* label;
    std::int16_t upper_fences;  // -1: left as they were
    std::int16_t lower_fences;
};
// Indexed by rodzaj, so the order fixes what wybor returns: entry 0 gives 1 and entry 3, the
// continuous run, gives 4.
constexpr Kind kKinds[4] = {
    {"PROSTA 1", 1, 1},
    {"PROSTA 2", 1, 0},
    {"PROSTA 3", 0, 0},
    {"CI\x8FG\x9C"
     "A",  // "CIĄGŁA": capital Ą and Ł (Mazovia)
     -1, -1},
};

int top(int row) {
    return 90 + 80 * row;
}

// Clears the value box of `row` and draws its bevel; the text goes at reference row
// 134 + 80 * row.
void value_box(int row) {
    const int t = top(row);
    // The block takes columns of 8 pixels: 45 to 74 covers x 360 to 599, the same span as the
    // outer rectangle.
    block(45, t, 74, t + 59, 11, svscreen);
    rectangle(360, t, 599, t + 59, 0);
    rectangle(361, t + 1, 598, t + 58, 8);
    rectangle(362, t + 2, 597, t + 57, 7);
}

void value_text(int row, int x, const char* text, int spacing) {
    pisz_2k(x, 134 + 80 * row, text, spacing, 14, 4);
}

// The pattern must be exactly four characters, since five bytes with the terminator are copied.
// The value is added to the final '0', so it must stay a single digit: "OD 0" with 2 becomes "OD
// 2".
void range_text(int row, const char* pattern, std::int16_t value) {
    std::memcpy(strpom, pattern, sizeof strpom);
    strpom[3] = static_cast<char>(strpom[3] + value);
    value_box(row);
    value_text(row, 416, strpom, 4);
}

}  // namespace

void pisz_rodzaj_gry() {
    value_box(0);
    const Kind& kind = kKinds[rodzaj];
    value_text(0, 376, kind.label, 2);
    // The continuous kind has -1 here, so jestg and jestd keep the values of the kind shown before
    // it.
    if (kind.upper_fences >= 0) {
        jestg = kind.upper_fences;
        jestd = kind.lower_fences;
    }
}

void pisz_tempo_gry() {
    value_box(1);
    if (tempo == 1)
        value_text(1, 376, "WOLNE", 4);
    else
        value_text(1, 376, "SZYBKIE", 3);
}

void pisz_od() {
    range_text(2, "OD 0", ilemin);
}

void pisz_do() {
    range_text(3, "DO 0", ilemax);
}

int wybor() {
    int selected = 0;
    // Set from the stored kind, so Enter pressed at once still returns a valid choice.
    int result = rodzaj + 1;
    pas(60, 419, kBackground, svscreen);
    ramka_opcji(0);
    ramka_opcji(1);
    ramka_opcji(2);
    pisz_rodzaj_gry();
    pisz_tempo_gry();
    pisz_od();
    pisz_do();
    pisz_tytul();
    strzalki(0);
    screen_on(0, 64, bufor);
    for (;;) {
        const int key = rkey();
        if (key == rkey_code::kEnter) break;
        if (key == rkey_code::kEsc) {
            // Differs from the kinds' 1 to 4. Settings changed before Esc are not undone.
            result = 27;
            break;
        }
        if (key == rkey_code::kUp || key == rkey_code::kDown) {
            // Going up adds 3 instead of subtracting 1, which keeps the remainder from turning
            // negative: row 0 goes to (0 + 3) % 4 = 3.
            selected = (selected + (key == rkey_code::kUp ? kRows - 1 : 1)) % kRows;
            strzalki(selected);
            continue;
        }
        if (key != rkey_code::kRight && key != rkey_code::kLeft) continue;
        const bool right = key == rkey_code::kRight;
        switch (selected) {
            case 0:
                // Wraps both ways; left from kind 0 gives 3.
                rodzaj = static_cast<std::int16_t>((rodzaj + (right ? 1 : 3)) % 4);
                result = rodzaj + 1;
                pisz_rodzaj_gry();
                break;
            case 1:
                // Swaps 1 and 2, so both arrows do the same.
                tempo = static_cast<std::int16_t>(3 - tempo);
                pisz_tempo_gry();
                break;
            case 2:
                if (right && ilemin < kMostAccents) {
                    ++ilemin;
                    pisz_od();
                    // The least count pushes the greatest up with it: from 5 and 5, right gives 6
                    // and 6. This keeps the range from being empty when a count is drawn.
                    if (ilemax < ilemin) {
                        ilemax = ilemin;
                        pisz_do();
                    }
                } else if (!right && ilemin > kLeastAccents) {
                    --ilemin;
                    pisz_od();
                }
                break;
            default:
                if (right && ilemax < kMostAccents) {
                    ++ilemax;
                    pisz_do();
                } else if (!right && ilemax > kLeastAccents) {
                    --ilemax;
                    pisz_do();
                    // The same rule downwards: from 4 and 4, left gives 3 and 3, and both boxes
                    // are redrawn.
                    if (ilemin > ilemax) {
                        ilemin = ilemax;
                        pisz_od();
                    }
                }
                break;
        }
    }
    screen_off(0, 64, bufor);
    return result;
}

}  // namespace hurdles
