// The jump samples and the sound calls of the game: every "*.WAV" file beside the
// program's data is loaded at start-up in a shuffled order, each round uses one of them
// for all its jumps, and psound / xsound / xnosound route each sound to the card or to
// the PC speaker.
#pragma once

#include <cstdint>

#include "platform/far_pointer.h"

namespace hurdles {

// 1 when the card and its FM part run.
extern int sb_jest;

inline constexpr int kMaxSounds = 30;
inline constexpr int kSlotBytes = 1250;
inline constexpr int kWavHeader = 44;
inline constexpr std::uint16_t kSampleRate = 11500;

extern std::int16_t NSounds;
extern std::int16_t NrSound;
extern char dnames[kMaxSounds][13];
extern std::uint16_t dbegin[kMaxSounds];
extern std::uint16_t dlength[kMaxSounds];
extern pc::FarPtr dptr;

void init_sb();
void close_sb();
// With sb_jest: loads the "*.WAV" files of the directory the program found its data
// files in (data_directory(): the current directory only when it holds them); the first
// kMaxSounds found that hold data after their header, each up to kSlotBytes of it. A file
// found that cannot be used is said on the standard error and left out.
void get_sounds();
void end_sounds();
void init_dzwiek();
void play_dzwiek();
void xsound(unsigned frequency);
void psound(unsigned frequency);
void xnosound();

}  // namespace hurdles
