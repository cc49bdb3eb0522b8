#include "tools/shooter_data/samples.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "tools/common/loudness.h"
#include "tools/common/noise.h"

namespace shooter_data {

namespace {

constexpr double kPi = std::numbers::pi;

double seconds(std::size_t i) {
    return static_cast<double>(i) / kSampleRate;
}

std::size_t length_of(double duration) {
    return static_cast<std::size_t>(std::lround(duration * kSampleRate));
}

constexpr std::uint32_t kNoiseSeed = 0x5EED1234u;

// Rises over `attack` seconds, then falls exponentially with time constant `decay`.
double envelope(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// A bell-like note: a sine with a little of its octave, quickly struck and slowly fading.
void add_chime(std::vector<double>& out, double start, double frequency, double level) {
    double phase = 0;
    for (std::size_t i = length_of(start); i < out.size(); ++i) {
        const double t = seconds(i) - start;
        const double e = envelope(t, 0.004, 0.09);
        if (t > 0.004 && e < 0.01) break;
        phase += 2 * kPi * frequency / kSampleRate;
        out[i] += level * e * (std::sin(phase) + 0.25 * std::sin(2 * phase));
    }
}

// A round, soft tone that glides from `from` to `to` Hz; sine with a touch of third harmonic.
void add_tone(std::vector<double>& out, double start, double duration, double from, double to,
              double level) {
    double phase = 0;
    const std::size_t first = length_of(start);
    const std::size_t count = length_of(duration);
    for (std::size_t k = 0; k < count && first + k < out.size(); ++k) {
        const double t = seconds(k);
        const double frequency = from + (to - from) * t / duration;
        phase += 2 * kPi * frequency / kSampleRate;
        const double attack = std::min(1.0, t / 0.008);
        const double release = std::min(1.0, (duration - t) / 0.04);
        const double e = attack * release * (1.0 - 0.35 * t / duration);
        out[first + k] += level * e * (std::sin(phase) + 0.12 * std::sin(3 * phase));
    }
}

// Scales to the loudness every sample has (or to the peak where that comes first), fades
// the last milliseconds out and writes 8-bit bytes whose rest is 0x7F, one step below the
// zero line: the speaker plays a byte above 0x7F as "on", so a sound that has died away,
// and the last byte that the port keeps after it, leave the speaker off.
std::vector<std::uint8_t> to_unsigned_8bit(std::vector<double> signal) {
    const std::size_t fade = std::min<std::size_t>(signal.size(), length_of(0.02));
    for (std::size_t k = 0; k < fade; ++k)
        signal[signal.size() - 1 - k] *= static_cast<double>(k) / static_cast<double>(fade);
    const tools::Loudness loud = tools::loudness(std::span<const double>(signal), kSampleRate);
    const double gain = loud.sounds ? std::min(tools::from_db(tools::kSampleLoudnessDb) / loud.rms,
                                               kMaxPeak / loud.peak)
                                    : 0.0;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(signal.size());
    for (double v : signal) {
        const long level = std::lround(127.0 * gain * v);
        // No hiss of the speaker around the zero line: small values rest.
        bytes.push_back(static_cast<std::uint8_t>(
            std::labs(level) < 2 ? kRest : std::clamp(128L + level, 1L, 255L)));
    }
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> hit_sound() {
    std::vector<double> out(length_of(0.62), 0.0);
    // The pop: noise whose low-pass closes quickly (a soft "poof"), over a short falling thump.
    tools::Noise noise(kNoiseSeed);
    double filtered = 0;
    double thump_phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = seconds(i);
        const double e = envelope(t, 0.003, 0.06);
        if (t > 0.003 && e < 0.02) break;
        const double cutoff = 200 + 2800 * std::exp(-t / 0.05);
        const double a = 1 - std::exp(-2 * kPi * cutoff / kSampleRate);
        filtered += a * (noise.next() - filtered);
        thump_phase += 2 * kPi * (60 + 140 * std::exp(-t / 0.03)) / kSampleRate;
        out[i] += e * (1.6 * filtered + 0.5 * std::sin(thump_phase));
    }
    // The sparkle: a rising arpeggio C6 E6 G6 C7.
    const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
    for (int n = 0; n < 4; ++n) add_chime(out, 0.09 + 0.07 * n, notes[n], 0.65);
    return to_unsigned_8bit(std::move(out));
}

std::vector<std::uint8_t> miss_sound() {
    std::vector<double> out(length_of(0.56), 0.0);
    add_tone(out, 0.0, 0.17, 587.3, 580.0, 1.0);   // "uh" (D5)
    add_tone(out, 0.22, 0.32, 440.0, 400.0, 1.0);  // "oh" (A4, sliding a little down)
    return to_unsigned_8bit(std::move(out));
}

std::vector<std::uint8_t> click_sound() {
    // Struck and held rather than dying at once, so that its speaker version, 30 ms of which
    // the cone's settling after it is a good part, is heard about as loud as the others.
    std::vector<double> out(length_of(0.03), 0.0);
    tools::Noise noise(kNoiseSeed);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = seconds(i);
        out[i] = envelope(t, 0.0005, 0.02) * (std::sin(2 * kPi * 1500 * t) + 0.3 * noise.next());
    }
    return to_unsigned_8bit(std::move(out));
}

std::vector<std::uint8_t> chirp_sound() {
    std::vector<double> out(length_of(0.16), 0.0);
    add_tone(out, 0.0, 0.16, 900.0, 2600.0, 1.0);
    return to_unsigned_8bit(std::move(out));
}

}  // namespace shooter_data
