// The recipe of one jump sample, as written in assets/hurdles/samples/<NAME>.txt: a few
// layers (tones and filtered noise, each with its own envelope) mixed and scaled to the
// loudness that every jump sample has.
//
//   # a comment
//   describe a soft hop: a short tone that jumps up
//   length 0.100                 seconds; at most 1 250 samples at the card's rate
//   tone start=0 dur=0.09 from=300 to=900 level=1 attack=0.004 decay=0.03 h2=0.2
//   noise start=0 dur=0.02 from=4000 to=800 floor=300 level=0.5 decay=0.01 seed=7
//
// Layer keys (all times in seconds, frequencies in Hz):
//   start, dur        when the layer sounds (it fades out over its last 3 ms)
//   from, to          tone: pitch at the start and at the end (an even glide in octaves);
//                     noise: the low-pass corner at the start and at the end
//   level             loudness of the layer before the whole sound is scaled
//   attack, decay     rise time, then the time constant of the exponential fall
//   h2, h3            tone: level of the second and third harmonic
//   wobble, depth     tone: vibrato rate and its depth as a fraction of the pitch
//   floor             noise: corner of the high-pass (0 = none)
//   seed              noise: start of its fixed random sequence
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hurdles_samples {

// The rate the card plays at: the time constant 170 that the game sets for 11 500 Hz
// gives 1 000 000 / 86 samples per second.
inline constexpr int kSampleRate = 11628;
inline constexpr std::size_t kMaxDataBytes = 1250;
// Every sample is scaled to the samples' RMS level (tools::kSampleLoudnessDb, over its own
// duration: tools/common/loudness.h), so that the rounds sound alike loud; a recipe whose
// peak would then pass kMaxPeak is refused.
inline constexpr double kMaxPeak = 0.8;

struct Layer {
    enum class Kind { kTone, kNoise };
    Kind kind = Kind::kTone;
    double start = 0;
    double duration = 0;
    double from = 0;
    double to = 0;
    double level = 1;
    double attack = 0.002;
    double decay = 1e9;
    double h2 = 0;
    double h3 = 0;
    double wobble = 0;
    double depth = 0;
    double floor = 0;
    std::uint32_t seed = 1;
};

struct Recipe {
    std::string name;  // the file it makes, "HOP.WAV"
    std::string description;
    double length = 0;
    std::vector<Layer> layers;
};

// Reads the recipe text of the sample `name`; throws std::runtime_error naming the line
// of a mistake (an unknown word or key, a missing or impossible value).
Recipe parse_recipe(std::string_view text, const std::string& name);

// The number of samples the recipe makes.
std::size_t sample_count(const Recipe& recipe);

}  // namespace hurdles_samples
