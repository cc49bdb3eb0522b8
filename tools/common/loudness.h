// The loudness of a sound as the games' sounds are balanced by it: the RMS level over the
// sound's own duration. The sound is where the RMS level of the 10 ms around a sample is
// above 60 dB below the sound's peak, each stretch of it trimmed to begin and end on a sample
// above that threshold: it begins where it first rises above the threshold and ends where it
// falls below it for good. A stretch below it on the way (the gap between two blips of a
// tune, between "uh" and "oh") is silence and left out, so the level is that of what
// sounds; a floor of noise below the threshold does not lengthen it. The generated samples
// are scaled by it, and the sound-level bench and test measure the games' recordings by it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

namespace tools {

inline constexpr double kBelowPeakDb = 60.0;
inline constexpr double kWindowSeconds = 0.010;
// The RMS level (dB of full scale) every generated sample of the games is scaled to, so
// that they sound alike loud; the mixer's gains are set for it.
inline constexpr double kSampleLoudnessDb = -16.0;

struct Loudness {
    bool sounds = false;       // a sample is not zero
    std::size_t onset = 0;     // the first sample of the sound
    std::size_t end = 0;       // one past its last
    std::size_t sounding = 0;  // its samples without the silences
    double peak = 0;           // of full scale
    double rms = 0;            // of full scale, over those samples
};

inline double to_db(double linear) {
    return linear > 0 ? 20.0 * std::log10(linear) : -200.0;
}
inline double from_db(double db) {
    return std::pow(10.0, db / 20.0);
}

template <typename Sample>
Loudness loudness(std::span<const Sample> x, double rate) {
    Loudness out;
    for (const Sample v : x) out.peak = std::max(out.peak, std::fabs(static_cast<double>(v)));
    if (out.peak <= 0) return out;
    const double threshold = out.peak * from_db(-kBelowPeakDb);
    const auto half = static_cast<std::ptrdiff_t>(kWindowSeconds * rate / 2);
    const auto n = static_cast<std::ptrdiff_t>(x.size());
    const auto square = [&](std::ptrdiff_t i) { return static_cast<double>(x[i]) * x[i]; };
    const auto loud = [&](std::ptrdiff_t i) {
        return std::fabs(static_cast<double>(x[i])) >= threshold;
    };
    double energy = 0;
    // A stretch [from, to) of samples whose windows are above the threshold, trimmed.
    const auto take = [&](std::ptrdiff_t from, std::ptrdiff_t to) {
        while (from < to && !loud(from)) ++from;
        while (to > from && !loud(to - 1)) --to;
        if (from == to) return;
        if (!out.sounds) out.onset = static_cast<std::size_t>(from);
        out.sounds = true;
        out.end = static_cast<std::size_t>(to);
        out.sounding += static_cast<std::size_t>(to - from);
        for (std::ptrdiff_t i = from; i < to; ++i) energy += square(i);
    };
    // The energy of the window [i - half, i + half] (cut at the ends), kept up to date.
    double window = 0;
    for (std::ptrdiff_t i = 0; i <= std::min(half, n - 1); ++i) window += square(i);
    std::ptrdiff_t stretch = -1;  // where the current stretch began, -1 outside one
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        const std::ptrdiff_t from = std::max<std::ptrdiff_t>(0, i - half);
        const std::ptrdiff_t to = std::min(n - 1, i + half);
        const bool above = window >= threshold * threshold * static_cast<double>(to - from + 1);
        if (above && stretch < 0) stretch = i;
        if (!above && stretch >= 0) {
            take(stretch, i);
            stretch = -1;
        }
        if (i + half + 1 < n) window += square(i + half + 1);
        if (i - half >= 0) window -= square(i - half);
    }
    if (stretch >= 0) take(stretch, n);
    if (out.sounds) out.rms = std::sqrt(energy / static_cast<double>(out.sounding));
    return out;
}

}  // namespace tools
