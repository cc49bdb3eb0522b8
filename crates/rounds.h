// The game rounds of the six kinds: a person lays a figure on each board, the helicopter
// carries crate after crate across the sky, Space drops the crate onto the next hill, a
// wrong crate is fetched away, and when every board has its crate the tune plays until
// Space (a new round) or Esc (back to the option screen).
#pragma once

#include <cstdint>

namespace crates {

// ---- the slots ----
//
// A round has 6 slots (hills 0-5) or 4 ("STRZAMKI", hills 0-3), slot 0 leftmost: slot s
// lies at hill n - 1 - s. Positions of the helicopter and the crate are in 2-pixel units.

constexpr int slot_base(int n) {
    return 150 - 18 * n;
}
// Where a person walking along the path stands in front of slot s.
constexpr int walk_position(int n, int s) {
    return slot_base(n) + 18 * s;
}
// The x of the board figure of slot s (figurka).
constexpr int board_position(int n, int s) {
    return 2 * walk_position(n, s);
}
// The crate x at which a crate with Space latched drops onto slot s.
constexpr int drop_position(int n, int s) {
    return board_position(n, s) - 1;
}
// Where Space is forgotten as the crate passes: one slot before slot 0.
constexpr int arming_position(int n) {
    return drop_position(n, 0) - 36;
}
inline constexpr int kSlotSpacing = 36;  // drop positions apart
inline constexpr int kLastDropLimit = 264;
inline constexpr int kCrateStart = -13;
inline constexpr int kHelicopterStart = -25;
inline constexpr int kHelicopterEnd = 320;  // the helicopter has left the screen
inline constexpr int kCrateEnd = 300;       // an undropped crate vanishes here
inline constexpr int kCrateBelowHook = 22;  // crate row below the helicopter's row
inline constexpr int kRestRow = 295;        // a fallen crate's top row

// ---- the game kinds (index rodzaj) ----

inline constexpr int kFiguryKinds = 3;  // FIGURY 1, 2, 3
inline constexpr int kSymbole = 3;
inline constexpr int kCyfry = 4;
inline constexpr int kStrzamki = 5;

struct GameKind {
    int figure_set;  // loaded by ekran_wirtualny
    int slots;       // boards in the landscape
    int kinds;       // cok words of the kind, cleared at each round's start
};
inline constexpr GameKind kGameKinds[6] = {
    {0, 6, 12}, {0, 6, 12}, {0, 6, 12}, {1, 6, 36}, {2, 6, 10}, {3, 4, 4},
};

// ---- the state of the game ----

extern std::int16_t ctab[6];  // the kind on each slot, slot 0 leftmost
extern std::int16_t flud[6];  // the figure on each slot's board
extern std::int16_t cok[36];  // per kind: 1 while a right crate stands on its hill
extern std::int16_t nrwer;    // the arrow set 0-8 of a STRZAMKI round
extern std::int16_t krok;     // movement per frame step: 1, 2 or 4
// The last 8 symbols sent in a SYMBOLE round (-1 empty), oldest first.
extern std::int16_t historia[8];

// The round being played and the crate now flying (read by the demo player and tests).
struct Runda {
    int kind = 0;    // the game kind, as rodzaj
    int slots = 6;   // N
    int placed = 0;  // boards served
    int waves = 0;   // frame steps of the left person's wave
};
extern Runda runda;

struct Lot {
    int e = 0;     // the figure on the crate
    int kind = 0;  // its kind
    int pass = 0;
    long number = 0;     // counts every pass of the run, so that a new one shows
    int hx = 0, hy = 0;  // helicopter
    int cx = 0, cy = 0;  // crate
    bool helicopter = false;
    bool crate = false;    // the crate is still moving
    bool falling = false;  // it was dropped and falls
    bool dropped = false;  // dropped in this pass
    bool correct = false;  // onto the board of its kind
    int slot = -1;         // the slot it was dropped at
};
extern Lot lot;

// The movement step of a tempo 0-2.
int krok_tempa(int t);
// The kind lying on slot s of the round being played.
int rodzaj_slotu(int s);
// True when a crate of kind k finds its board in this round.
bool na_tablicy(int k);

// ---- the routines ----

// Play one game kind until Esc (gra1 with 0, 1 or 2 for FIGURY 1-3).
void gra1(int t);
void gra4();
void gra5();
void gra6();
// The play of one round after the layout: 27 when it ended by Esc, else 0.
int grawewn1(int t);
int grawewn4();
int grawewn5();
int grawewn6();
// The routines of game kind `kind` (0-5, as rodzaj), the one place that names them: the
// play of one game kind (gra1 with 0, 1 or 2, gra4, gra5, gra6) and of one of its rounds
// after the layout (grawewn1 with 0, 1 or 2, grawewn4, grawewn5, grawewn6).
void gra_rodzaju(int kind);
int grawewn_rodzaju(int kind);

// The boards of a new round as the kind lays them: ctab (nrwer for STRZAMKI), flud,
// and the kind's cok words cleared.
void nowe_tablice(int kind);
// One crate chosen by the rules of the kind: its figure e (and lot.e, lot.kind).
int wybor_skrzynki(int kind);
// The start of a round's play: the timer service with the frame measured, krok from
// tempo, the keyboard handler, esc cleared, the tune from its start, the round's counters.
void poczatek_rundy(int kind);
// The end of a round's play: the tune stopped, the handler removed, the timer restored.
void koniec_rundy();
// Up to ilprob passes of the crate chosen last; then, for a wrong drop, zabranie. False
// when Esc ended the passes (the round is left, without the fetch).
bool przeloty();

// The left person walks left and lays the figures of flud on the n boards.
void rozklad(int n);
// The left person walks right and clears the n boards and the crates above them.
void skreslenie(int n);
// The right person fetches the crate from the hill of slot s6 (six-slot numbering).
void zabranie(int s6);
// The tune plays until Space or Esc.
void czekanie();
// ctab[0 .. count - 1]: different values below `below` / first .. first + count - 1 shuffled.
void losowanie(int count, int below);
void mieszanie(int count, int first);
// A random value below `below`: r * below / 32768 of a fresh r.
int losowa(int below);

}  // namespace crates
