// The intro over the title scene: the helicopter flies across three times and drops the
// three title words letter by letter, the right person walks over to the left one, who
// walks back with it and waves, all to the looping tune, until Space or Esc.
#include "common/klaw.h"
#include "common/text.h"
#include "common/zegar.h"
#include "crates/ekran.h"
#include "crates/muzyka.h"

namespace crates {

const char napw[22][2] = {
    {'P', 0}, {'L', 0}, {'A', 0}, {'M', 0}, {'O', 0}, {'T', 0}, {'Y', 0},            //
    {'D', 0}, {'R', 0}, {'O', 0}, {'B', 0}, {'A', 0}, {'T', 0}, {'Y', 0},            //
    {'S', 0}, {'T', 0}, {'R', 0}, {'Z', 0}, {'A', 0}, {'M', 0}, {'K', 0}, {'I', 0},  //
};

namespace {

constexpr int kHelicopterStart = -25;
constexpr int kHelicopterEnd = 320;

// One flight of the helicopter and the word it writes.
struct Flight {
    int row;           // the helicopter's top row
    int first_letter;  // index in napw
    int letters;
    int first_x;  // the helicopter's x at the first letter; one more every 20
    int text_row;
    std::uint8_t colour2;
};
constexpr Flight kFlights[3] = {
    {60, 0, 7, 110, 83, 4},
    {140, 7, 7, 110, 163, 5},
    {220, 14, 8, 100, 243, 1},
};

// Where letter d of a flight's word is written (pixels).
int letter_x(int flight, int d) {
    switch (flight) {
        case 0:
            return d == 0 ? 192 : d == 1 ? 230 : 40 * d + 180;
        case 1:
            return 40 * d + 184;
        default:
            return d < 2 ? 40 * d + 172 : 40 * d + 160;
    }
}

struct Intro {
    int hx = kHelicopterStart;
    int flight = 0;  // 3 when the helicopter has stopped
    int j = 0;       // the left person: < 0 walking out and back, 0-11 waving
    int n = 150;     // the right person's position
    bool right_walking_left = true;

    void helicopter_step() {
        if (flight >= 3) return;
        const Flight& f = kFlights[flight];
        helikopter(hx, f.row);
        const int from_first = hx - f.first_x;
        if (from_first >= 0 && from_first % 20 == 0 && from_first / 20 < f.letters) {
            const int d = from_first / 20;
            pisz_2k(letter_x(flight, d), f.text_row, napw[f.first_letter + d], 0, 14, f.colour2);
        }
        if (hx < kHelicopterEnd) {
            ++hx;
        } else {
            ++flight;
            hx = kHelicopterStart;
        }
    }

    void left_person_step() {
        if (j < -40)
            ludek(2 + (j + 80) % 2, (j + 80) / 2 + 8);
        else if (j < 0)
            ludek(4 + (1 - j) % 2, -j / 2 + 8);
        ++j;
        if (j == 6) ludek(1, 8);
        if (j == 12) {
            ludek(0, 8);
            j = 0;
        }
    }

    void right_person_step() {
        if (right_walking_left) {
            ludek(8 + n % 2, (n + 1) / 2);
            if (n > 26) {
                --n;
            } else {
                right_walking_left = false;
                j = -80;  // the left person walks out beside it
            }
        } else {
            ludek(6 + n % 2, n / 2);
            if (n < 150)
                ++n;
            else
                right_walking_left = true;
        }
    }
};

}  // namespace

void wstep() {
    inicjuj_zegar();
    czas_linii();
    init_klaw();
    init_music();
    esc = 0;
    spacja = 0;

    Intro intro;
    while (esc == 0 && spacja == 0) {
        zacznij_krok();
        wait6();
        intro.helicopter_step();
        wait5();
        intro.left_person_step();
        intro.right_person_step();
        dokoncz_krok();
        nastepny_dzwiek();
    }

    stop_music();
    restore_klaw();
    przywroc_zegar();
}

}  // namespace crates
