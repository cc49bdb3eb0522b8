// What lies on the boards of a round and which crate comes next, by the rules of each game
// kind: kinds already placed never come again, kinds on no board are let through only now
// and then, and in SYMBOLE a symbol waits for eight others before it comes back.
#include <algorithm>
#include <utility>

#include "crates/frame.h"
#include "crates/rounds.h"
#include "platform/pc.h"

namespace crates {

// Filled by nowe_tablice with one kind per slot; an arrow round leaves it untouched and uses nrwer
// instead.
std::int16_t ctab[6] = {};
std::int16_t flud[6] = {};
// Indexed by kind: a 1 bars that kind from every draw below.
std::int16_t cok[36] = {};
std::int16_t nrwer = 0;
// Oldest symbol first. nowe_tablice does not clear it, so the wait carries over into the next
// round.
std::int16_t historia[8] = {};

namespace {

constexpr int kSlots = 6;
constexpr int kSymbols = 36;
constexpr int kHistory = 8;

bool in_history(int symbol) {
    return std::find(std::begin(historia), std::end(historia), symbol) != std::end(historia);
}

void remember(int symbol) {
    std::copy(std::begin(historia) + 1, std::end(historia), std::begin(historia));
    historia[kHistory - 1] = static_cast<std::int16_t>(symbol);
}

// A crate of a kind on no board is let through one time in `one_in`.
bool let_through(int one_in) {
    return losowa(one_in) == 0;
}

// FIGURY 1-3 and CYFRY: a figure of `figures`, `variants` drawings a kind.
int figure_crate(int first, int figures, int variants, int off_board_one_in) {
    // Redraws until a figure passes, so at least one kind in the range must still have cok other
    // than 1 or the loop never ends. With first 18 and 3 variants, e is 18-35 and kind 6-11.
    for (;;) {
        const int e = first + losowa(figures);
        const int kind = e / variants;
        if (cok[kind] == 1) continue;
        if (na_tablicy(kind) || let_through(off_board_one_in)) return e;
    }
}

int symbol_crate() {
    for (;;) {
        // Three draws in five pick a board's symbol; the other two range over all 36 and may still
        // hit a board.
        const int p = losowa(5);
        const int symbol = p >= 2 ? ctab[losowa(kSlots)] : losowa(kSymbols);
        if (cok[symbol] == 1 || in_history(symbol)) continue;
        if (!na_tablicy(symbol) && !let_through(2)) continue;
        // Only an accepted symbol enters the history; refused draws must not push older ones out.
        remember(symbol);
        return symbol;
    }
}

int arrow_crate() {
    for (;;) {
        const int k = losowa(4);
        if (cok[k] != 1) return k;
    }
}

}  // namespace

int losowa(int below) {
    // Widened to 32 bits because the product outgrows 16: a rand of 16384 with below 6 gives 98304
    // / 32768 = 3.
    return static_cast<int>(static_cast<std::int32_t>(pc::rand()) * below / 32768);
}

// Fills ctab with distinct values by redrawing repeats, so count must not exceed below.
void losowanie(int count, int below) {
    for (int i = 0; i < count; ++i) {
        bool again = true;
        while (again) {
            ctab[i] = static_cast<std::int16_t>(losowa(below));
            again = std::find(ctab, ctab + i, ctab[i]) != ctab + i;
        }
    }
}

void mieszanie(int count, int first) {
    for (int i = 0; i < count; ++i) ctab[i] = static_cast<std::int16_t>(first + i);
    for (int i = 0; i < 2 * count; ++i) {
        // p stops at count - 2, which keeps the neighbour p + 1 inside the shuffled part.
        const int p = losowa(count - 1);
        std::swap(ctab[p], ctab[p + 1]);
    }
}

int krok_tempa(int t) {
    return t <= 0 ? 1 : t == 1 ? 2 : 4;
}

// In an arrow round the slot number is itself the kind.
int rodzaj_slotu(int s) {
    return runda.kind == kStrzamki ? s : ctab[s];
}

bool na_tablicy(int k) {
    for (int s = 0; s < runda.slots; ++s)
        if (rodzaj_slotu(s) == k) return true;
    return false;
}

void nowe_tablice(int kind) {
    runda.kind = kind;
    runda.slots = kGameKinds[kind].slots;
    switch (kind) {
        case 0:
            mieszanie(kSlots, 0);
            break;
        case 1:
            mieszanie(kSlots, 6);
            break;
        case 2:
            losowanie(kSlots, 12);
            break;
        case kSymbole:
            losowanie(kSlots, kSymbols);
            break;
        case kCyfry:
            losowanie(kSlots, 10);
            break;
        default:
            nrwer = static_cast<std::int16_t>(losowa(9));
            break;
    }
    // flud gets the first drawing of each slot's kind; with nrwer 5 the arrow slots get 20-23.
    for (int s = 0; s < runda.slots; ++s) {
        int figure = 0;
        if (kind < kFiguryKinds)
            figure = 3 * ctab[s];
        else if (kind == kSymbole)
            figure = ctab[s];
        else if (kind == kCyfry)
            figure = 4 * ctab[s];
        else
            figure = 4 * nrwer + s;
        flud[s] = static_cast<std::int16_t>(figure);
    }
    std::fill(cok, cok + kGameKinds[kind].kinds, std::int16_t{0});
}

// Needs nowe_tablice to have run for the same kind, since na_tablicy looks at runda and ctab.
int wybor_skrzynki(int kind) {
    int e = 0;
    switch (kind) {
        case 0:
            e = figure_crate(0, 18, 3, 3);
            break;
        case 1:
            e = figure_crate(18, 18, 3, 3);
            break;
        case 2:
            e = figure_crate(0, 36, 3, 3);
            break;
        case kSymbole:
            e = symbol_crate();
            break;
        case kCyfry:
            e = figure_crate(0, 40, 4, 3);
            break;
        default:
            e = 4 * nrwer + arrow_crate();
            break;
    }
    // Turns the drawing back into a kind comparable with rodzaj_slotu: figure 20 gives 20 / 3 = 6,
    // arrow 22 with nrwer 5 gives 2.
    lot.e = e;
    lot.kind = kind < kFiguryKinds ? e / 3
               : kind == kSymbole  ? e
               : kind == kCyfry    ? e / 4
                                   : e - 4 * nrwer;
    return e;
}

}  // namespace crates
