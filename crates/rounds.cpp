// The game kinds and the play of a round: crate after crate, each carried across the sky
// in up to ilprob passes. Space, latched once the crate is past the arming position, drops
// it at the next drop position it reaches; it falls onto that slot's hill, where a right
// crate stays and a wrong one is fetched away.
#include "crates/rounds.h"

#include <algorithm>

#include "common/klaw.h"
#include "common/rgb.h"
#include "common/zegar.h"
#include "crates/ekran.h"
#include "crates/frame.h"
#include "crates/muzyka.h"
#include "platform/pc.h"

namespace crates {

std::int16_t krok = 1;
Runda runda;
Lot lot;

namespace {

constexpr int kEsc = 27;
constexpr int kWaveSteps = 6;  // the waving left person changes pose this often

void fade_in() {
    screen_on(0, 64, bufor);
}
void fade_out() {
    screen_off(0, 64, bufor);
}

// The left person waves at column 8 while the crates fly.
void wave() {
    ++runda.waves;
    if (runda.waves == kWaveSteps) {
        ludek(1, 8);
    } else if (runda.waves == 2 * kWaveSteps) {
        ludek(0, 8);
        runda.waves = 0;
    }
}

// The crate hangs over slot `s`'s hill and is let go.
void drop(int s) {
    lot.dropped = true;
    lot.slot = s;
    const int slot_kind = rodzaj_slotu(s);
    if (slot_kind == lot.kind) {
        lot.correct = true;
        cok[lot.kind] = 1;
        ++runda.placed;
    } else {
        lot.correct = false;
        if (cok[slot_kind] == 1) {
            cok[slot_kind] = 0;
            --runda.placed;
        }
    }
    lot.cy += krok;
    lot.falling = true;
}

// The hanging crate moves on with the helicopter, or drops where Space asks it to.
void carry() {
    const int first = drop_position(runda.slots, 0);
    if (lot.cx >= first && spacja && lot.cx <= kLastDropLimit) {
        if ((lot.cx - first) % kSlotSpacing == 0)
            drop((lot.cx - first) / kSlotSpacing);
        else
            lot.cx += krok;
    } else if (lot.cx < kCrateEnd) {
        lot.cx += krok;
    } else {
        lot.crate = false;
        skresl(lot.cx, 3, 0xFF, 0xFF, lot.cy, 32, kSkyColour);
    }
}

// One pass of the crate across the sky, frame step by frame step, until the helicopter
// has left and the crate has come to rest or vanished (or Esc).
void pass() {
    lot.hy = 25 + 4 * losowa(36);
    lot.hx = kHelicopterStart;
    lot.cx = kCrateStart;
    lot.cy = lot.hy + kCrateBelowHook;
    lot.helicopter = true;
    lot.crate = true;
    lot.falling = false;
    lot.dropped = false;
    ++lot.number;
    const int arming = arming_position(runda.slots);
    while (lot.helicopter || lot.crate) {
        zacznij_krok();
        if (lot.cx == arming) spacja = 0;
        if (esc) return;
        wait6();
        if (lot.helicopter) helikopter(lot.hx, lot.hy);
        if (lot.crate && lot.cx >= 0) skrzynka(lot.e, lot.cx, lot.cy, lot.falling ? krok : 0);
        if (lot.hx >= kHelicopterEnd)
            lot.helicopter = false;
        else
            lot.hx += krok;
        if (lot.crate && !lot.falling) {
            carry();
        } else if (lot.crate) {
            if (lot.cy >= kRestRow)
                lot.crate = false;
            else
                lot.cy += krok;
        }
        wait5();
        wave();
        dokoncz_krok();
        nastepny_dzwiek();
    }
}

// The play of one round of `kind` after the layout.
int grawewn(int kind) {
    poczatek_rundy(kind);
    while (runda.placed < runda.slots) {
        wybor_skrzynki(kind);
        if (!przeloty()) break;
    }
    czekanie();
    koniec_rundy();
    return esc ? kEsc : 0;
}

void gra(int kind) {
    const GameKind& g = kGameKinds[kind];
    ekran_wirtualny(g.figure_set);
    ekran_gry(g.slots);
    fade_in();
    for (;;) {
        nowe_tablice(kind);
        rozklad(g.slots);
        const int result = grawewn_rodzaju(kind);
        if (result == kEsc) {
            fade_out();
            return;
        }
        skreslenie(g.slots);
    }
}

}  // namespace

void poczatek_rundy(int kind) {
    inicjuj_zegar();
    czas_linii();
    krok = static_cast<std::int16_t>(krok_tempa(tempo));
    init_klaw();
    esc = 0;
    init_music();
    stage = Stage::kPlay;
    runda.kind = kind;
    runda.slots = kGameKinds[kind].slots;
    runda.placed = 0;
    runda.waves = 0;
    if (kind == kSymbole) std::fill(std::begin(historia), std::end(historia), std::int16_t{-1});
}

void koniec_rundy() {
    stop_music();
    restore_klaw();
    przywroc_zegar();
}

bool przeloty() {
    lot.dropped = false;
    lot.correct = false;
    lot.slot = -1;
    bool dropped_last = false;
    for (lot.pass = 0; lot.pass < ilprob; ++lot.pass) {
        pass();
        dropped_last = lot.dropped;
        if (lot.dropped || esc) break;
        if (runda.kind != kStrzamki && !na_tablicy(lot.kind)) break;
    }
    if (esc) return false;
    if (dropped_last && !lot.correct) {
        const int s6 = runda.kind == kStrzamki ? lot.slot + 2 : lot.slot;
        zabranie(s6);
    }
    return true;
}

int grawewn1(int t) {
    return grawewn(t);
}
int grawewn4() {
    return grawewn(kSymbole);
}
int grawewn5() {
    return grawewn(kCyfry);
}
int grawewn6() {
    return grawewn(kStrzamki);
}

void gra1(int t) {
    gra(t);
}
void gra4() {
    gra(kSymbole);
}
void gra5() {
    gra(kCyfry);
}
void gra6() {
    gra(kStrzamki);
}

int grawewn_rodzaju(int kind) {
    switch (kind) {
        case kSymbole:
            return grawewn4();
        case kCyfry:
            return grawewn5();
        case kStrzamki:
            return grawewn6();
        default:
            return grawewn1(kind);
    }
}

void gra_rodzaju(int kind) {
    switch (kind) {
        case kSymbole:
            gra4();
            break;
        case kCyfry:
            gra5();
            break;
        case kStrzamki:
            gra6();
            break;
        default:
            gra1(kind);
            break;
    }
}

}  // namespace crates
