/*
 * Adds the layers into one buffer of doubles, conditions the whole mix and rounds it to bytes.
 * render relies on render_signal, where add_tone and add_noise add to what the buffer already
 * holds, so layers may overlap and none needs to know of another. The steps after the mix depend
 * on their order: the fades must follow the removal of the mean, and the loudness is measured on
 * the faded signal.
 */
#include "tools/hurdles_samples/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <stdexcept>
#include <string>

#include "tools/common/loudness.h"
#include "tools/common/noise.h"

namespace hurdles_samples {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRate = kSampleRate;

// A rise of `time` seconds shaped as half a cosine: 0 at t = 0, 1 at t = time.
double rise(double t, double time) {
    // With a time of 0 one of these two returns applies, so the division below never sees a zero.
    if (t <= 0) return 0;
    if (t >= time) return 1;
    return 0.5 - 0.5 * std::cos(kPi * t / time);
}

double envelope(const Layer& layer, double t) {
    // The fall starts only when the rise is over; one decay time later the level is down to 1/e,
    // about 0.37.
    const double fall = t > layer.attack ? std::exp(-(t - layer.attack) / layer.decay) : 1.0;
    // A layer shorter than 6 ms releases over half its duration: 2 ms for one of 4 ms.
    const double release = rise(layer.duration - t, std::min(kLayerRelease, layer.duration / 2));
    return rise(t, layer.attack) * fall * release;
}

// The glide from `from` to `to`, even in octaves over the layer.
double glide(const Layer& layer, double t) {
    // From 300 to 900 Hz the halfway pitch is 300 * sqrt(3), about 520 Hz, not 600; `from` must
    // not be 0.
    return layer.from * std::pow(layer.to / layer.from, std::clamp(t / layer.duration, 0.0, 1.0));
}

void add_tone(std::vector<double>& out, const Layer& layer) {
    double phase = 0;
    const auto first = static_cast<std::size_t>(std::lround(layer.start * kRate));
    for (std::size_t i = first; i < out.size(); ++i) {
        const double t = static_cast<double>(i - first) / kRate;
        if (t >= layer.duration) break;
        double frequency = glide(layer, t);
        if (layer.wobble > 0) frequency *= 1 + layer.depth * std::sin(2 * kPi * layer.wobble * t);
        // The phase is summed step by step, so a changing pitch bends the wave without a jump, and
        // the harmonics, as multiples of it, stay in step.
        phase += 2 * kPi * frequency / kRate;
        const double wave =
            std::sin(phase) + layer.h2 * std::sin(2 * phase) + layer.h3 * std::sin(3 * phase);
        out[i] += layer.level * envelope(layer, t) * wave;
    }
}

// One-pole low-pass coefficient for a corner of `hz`.
double pole(double hz) {
    // At 0 Hz this is 0 and the filter stands still; 800 Hz gives about 0.35, the share of the gap
    // to the input closed per sample.
    return 1 - std::exp(-2 * kPi * hz / kRate);
}

void add_noise(std::vector<double>& out, const Layer& layer) {
    tools::Noise noise(layer.seed);
    double low = 0;    // low-pass at the gliding corner
    double floor = 0;  // low-pass at the floor, taken away again: a high-pass
    const auto first = static_cast<std::size_t>(std::lround(layer.start * kRate));
    for (std::size_t i = first; i < out.size(); ++i) {
        const double t = static_cast<double>(i - first) / kRate;
        if (t >= layer.duration) break;
        low += pole(glide(layer, t)) * (noise.next() - low);
        double v = low;
        if (layer.floor > 0) {
            floor += pole(layer.floor) * (low - floor);
            v -= floor;
        }
        out[i] += layer.level * envelope(layer, t) * v;
    }
}

}  // namespace

std::vector<double> render_signal(const Recipe& recipe) {
    std::vector<double> out(sample_count(recipe), 0.0);
    for (const Layer& layer : recipe.layers) {
        if (layer.kind == Layer::Kind::kTone)
            add_tone(out, layer);
        else
            add_noise(out, layer);
    }
    // Without this the mean would divide by zero and size() - 1 would wrap round.
    if (out.empty()) return out;

    double mean = 0;
    for (double v : out) mean += v;
    mean /= static_cast<double>(out.size());
    const double last = static_cast<double>(out.size() - 1);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double to_end = (last - static_cast<double>(i)) / kRate;
        // Both rises are 0 at their own end, so the first and last samples are exactly 0; taking
        // the mean out afterwards would shift them.
        out[i] = (out[i] - mean) * rise(t, kFadeIn) * rise(to_end, kFadeOut);
    }
    const tools::Loudness loud = tools::loudness(std::span<const double>(out), kRate);
    if (!loud.sounds) return out;
    const double gain = tools::from_db(tools::kSampleLoudnessDb) / loud.rms;
    if (gain * loud.peak > kMaxPeak)
        throw std::runtime_error(recipe.name +
                                 ": at the loudness of the samples its peak would be " +
                                 std::to_string(gain * loud.peak) + " of full scale, above " +
                                 std::to_string(kMaxPeak) + ": make it less spiky");
    for (double& v : out) v *= gain;
    return out;
}

std::vector<std::uint8_t> render(const Recipe& recipe) {
    const std::vector<double> signal = render_signal(recipe);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(signal.size());
    // Zero becomes 128 and 0.8 becomes 128 + 102 = 230; the lower limit of 1 mirrors 255 about the
    // centre.
    for (double v : signal)
        bytes.push_back(
            static_cast<std::uint8_t>(std::clamp(128L + std::lround(127.0 * v), 1L, 255L)));
    return bytes;
}

}  // namespace hurdles_samples
