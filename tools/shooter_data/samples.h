// The game's four sounds, synthesised: 8-bit unsigned mono PCM at 10 000 samples per second,
// 0x80 the zero line. They also play on the PC speaker as 1-bit sound (every byte above 0x7F
// switches it on), so each is built to sound right both ways.
#pragma once

#include <cstdint>
#include <vector>

namespace shooter_data {

inline constexpr int kSampleRate = 10000;
// Every sample is scaled to the samples' RMS level (tools::kSampleLoudnessDb, over its own
// duration: tools/common/loudness.h), unless its peak would then pass kMaxPeak: the four
// sound alike loud on the card and the converter. The byte of rest is one below the zero line,
// 0x80, so that the speaker, which plays a byte above 0x7F as "on", is left off by a sample's end.
inline constexpr double kMaxPeak = 0.92;
inline constexpr std::uint8_t kRest = 0x7F;

std::vector<std::uint8_t> hit_sound();    // "expl.sam": a soft pop with a rising sparkle
std::vector<std::uint8_t> miss_sound();   // "mon.sam": a gentle falling "uh-oh"
std::vector<std::uint8_t> click_sound();  // "kam.sam": a short click
std::vector<std::uint8_t> chirp_sound();  // "mons.sam": a short rising chirp

}  // namespace shooter_data
