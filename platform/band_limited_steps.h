// A signal made of steps at exact virtual times (a speaker cone switched on and off, a
// converter holding each byte until the next one), synthesised without aliasing at the
// mixer's rate. Each step is spread as a windowed-sinc impulse (Kaiser window, cut-off
// 20 kHz, 2 x kMixDelay taps, 256 sub-sample phases interpolated linearly) at its exact
// sub-sample position and the impulses are integrated on output: a band-limited step
// ("BLEP"), so a tone far above the audible band leaves only its mean level. Every phase's
// taps sum to 1 in double precision, so the integral stays on the levels for hours; the
// arithmetic does not depend on how the output is cut into reads. An optional
// one-pole low-pass follows, for sources with an analogue filter of their own.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio_source.h"
#include "platform/time.h"

namespace pc {

class BandLimitedSteps {
  public:
    static constexpr int kTaps = 2 * kMixDelay;
    static constexpr int kPhases = 256;
    static constexpr double kCutoffHz = 20000.0;

    // The level jumps by `delta` at virtual time t. Steps must come in time order and
    // not before the samples already read (a late step is placed at the first sample
    // still open).
    void add_step(Time t, double delta);
    void set_level(Time t, double level) {
        if (level != level_) add_step(t, level - level_);
    }
    // The level after every step added so far.
    double level() const { return level_; }

    // While quiet, steps only move the level: nothing is synthesised (nobody listens).
    void set_quiet(bool quiet);

    // One-pole low-pass applied after synthesis; 0 switches it off.
    void set_lowpass(double hz);

    // Writes the next out.size() samples and forgets them.
    void read(std::span<float> out);
    // Moves past `count` samples without writing them.
    void skip(std::size_t count);
    std::int64_t next_sample() const { return base_; }

  private:
    void make_room(std::size_t n);
    template <typename Emit>
    void integrate(std::size_t count, Emit emit);

    static constexpr std::size_t kCompactAt = 4096;

    std::vector<double> pending_;  // impulse sums; pending_[head_] is for sample base_
    std::size_t head_ = 0;
    std::int64_t base_ = 0;
    double acc_ = 0.0;    // integral of the impulses read so far
    double level_ = 0.0;  // sum of all steps
    double lowpass_ = 0.0;
    double lowpass_coeff_ = 0.0;  // 0 = no low-pass
    bool quiet_ = false;
};

}  // namespace pc
