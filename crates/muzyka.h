// MUZYKA: the looping speaker tune of the intro and of every game round. The animations
// call nastepny_dzwiek once per frame step; every mod-th call is one tune step.
#pragma once

#include <cstdint>

namespace crates {

// Pairs (duration, frequency in Hz) ended by a duration of 0. A pair sounds its frequency
// for one tune step and is followed by `duration` silent tune steps.
inline constexpr int kTunePairs = 69;
inline constexpr int kTuneWords = 2 * kTunePairs + 1;
extern const std::uint16_t music_tab[kTuneWords];

extern std::uint8_t mod;       // calls of nastepny_dzwiek per tune step
extern std::uint16_t m;        // calls counted towards the next tune step
extern std::uint16_t del;      // silent tune steps still to wait before the next note
extern std::uint16_t mus_adr;  // word index of the next pair in music_tab

// The tune starts again from its first note.
void init_music();
// One call per frame step: advances the tune.
void nastepny_dzwiek();
// Starts the speaker at f Hz while the music is switched on (soundkey); else nothing.
void qsound(unsigned f);
// Turns the speaker off.
void stop_music();

}  // namespace crates
