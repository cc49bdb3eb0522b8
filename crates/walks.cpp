// The walks along the path between the crates: the left person laying the figures on the
// boards and clearing them again, each board with a short beep, and the right person
// fetching a wrong crate; and the wait with the tune after a completed round.
#include "common/klaw.h"
#include "common/zegar.h"
#include "crates/ekran.h"
#include "crates/frame.h"
#include "crates/muzyka.h"
#include "crates/rounds.h"
#include "platform/pc.h"

namespace crates {

namespace {

constexpr unsigned kBeepHz = 3520;
constexpr int kRightEnd = 150;  // walking positions: byte column (n + 1) / 2 or n / 2
constexpr int kLeftEnd = 16;
constexpr int kStanding = 8;  // the left person's byte column

// The slot whose board a person at walking position n stands before, -1 between boards,
// or kNoSlot at a board place that this round does not use.
constexpr int kNoSlot = -2;
int board_at(int slots, int n) {
    const int from_base = n - slot_base(slots);
    if (from_base % 18 != 0) return -1;
    const int s = from_base / 18;
    return s >= 0 && s < slots ? s : kNoSlot;
}

// A frame step of a walk: nothing above, the person after wait5, then `at_board`
// for the slot passed (if any), the wait for the step's ticks and the beep.
template <typename AtBoard>
void walk_step(int slots, int n, int pose, int column, AtBoard at_board) {
    zacznij_krok();
    wait6();
    wait5();
    ludek(pose, column);
    const int s = board_at(slots, n);
    if (s >= 0) {
        at_board(s);
        dokoncz_krok();
        pc::sound(kBeepHz);
    } else if (s == -1) {
        dokoncz_krok();
        pc::nosound();
    }
}

}  // namespace

void rozklad(int n) {
    stage = Stage::kLayout;
    inicjuj_zegar();
    czas_linii();
    const int base = slot_base(n);
    for (int w = kRightEnd; w >= kLeftEnd; --w)
        walk_step(n, w, 4 + w % 2, (w + 1) / 2,
                  [base](int s) { figurka(flud[s], 2 * (base + 18 * s), kBoardFigureRow); });
    ludek(0, kStanding);
    przywroc_zegar();
}

void skreslenie(int n) {
    stage = Stage::kClearing;
    inicjuj_zegar();
    czas_linii();
    const int base = slot_base(n);
    for (int w = kLeftEnd; w <= kRightEnd; ++w)
        walk_step(n, w, 2 + w % 2, w / 2, [base](int s) {
            const int x = 2 * (base + 18 * s);
            skresl(x, 2, 0x7F, 0xFC, kBoardRow + 1, 29, 14);
            skresl(x, 2, 0xFF, 0xFF, kCratePlaceRow, 32, kSkyColour);
        });
    przywroc_zegar();
}

void zabranie(int s6) {
    const Stage before = stage;
    stage = Stage::kFetch;
    const int t = 18 * s6 + 42;
    const auto step = [](int pose, int column) {
        zacznij_krok();
        wait6();
        wait5();
        ludek(pose, column);
        dokoncz_krok();
        nastepny_dzwiek();
    };
    for (int n = kRightEnd; n >= t; --n) step(8 + n % 2, (n + 1) / 2);
    skresl(36 * s6 + 84, 2, 0xFF, 0xFF, kCratePlaceRow, 32, kSkyColour);
    for (int n = t; n <= kRightEnd; ++n) step(6 + n % 2, n / 2);
    stage = before;
}

void czekanie() {
    if (esc) return;
    stage = Stage::kWaiting;
    spacja = 0;
    esc = 0;
    while (!esc && !spacja) {
        zacznij_krok();
        wait6();
        wait5();
        dokoncz_krok();
        nastepny_dzwiek();
    }
}

}  // namespace crates
