// The reward of hurdles: the jumper hopping over an endless row of fences while the FM
// tune plays (or the speaker melody without a card), and the two built-in tables.
#pragma once

#include <cstdint>

namespace hurdles {

struct NotePair {
    std::uint16_t duration;
    std::uint16_t frequency;  // Hz
};
inline constexpr int kMuztabPairs = 176;
inline constexpr int kMuz2tabPairs = 33;
// Each ends with a pair of duration 0.
extern const NotePair muztab[kMuztabPairs + 1];
extern const NotePair muz2tab[kMuz2tabPairs + 1];

// Runs until a key is waiting, consumes it and stops the tune.
void gra_kol();

// The short FM arpeggio of a success and of an unexpected key on the options screen
// (blocking, about half a second); called only when sb_jest is 1.
void gong();

}  // namespace hurdles
