// The mixer's internal clock and what every sound source of the emulated PC gives it.
//
// All sources are mixed at one internal rate, the FM chip's native 49 716 Hz (the YM3812's
// 3.579 545 MHz clock divided by 72), and the mix is then resampled to the host rate.
// Mix sample n holds the signal of virtual time (n - kMixDelay) / kMixRate: the
// band-limited step synthesis needs kMixDelay samples of look-ahead, and the FM chip's
// samples are delayed by the same amount so that all sources stay aligned.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/time.h"

namespace pc {

inline constexpr int kMixRate = 49716;
inline constexpr int kMixDelay = 24;

// Position of virtual time t on the mixer's clock: whole samples and the fraction.
struct MixPosition {
    std::int64_t sample;
    double fraction;  // 0 <= fraction < 1
};

constexpr MixPosition mix_position(Time t) {
    const __int128 scaled = static_cast<__int128>(t) * kMixRate;
    const auto whole = static_cast<std::int64_t>(scaled / kSecond);
    const auto rest = static_cast<std::int64_t>(scaled % kSecond);
    return {whole, static_cast<double>(rest) / static_cast<double>(kSecond)};
}

// Number of mix samples that are final once every event before virtual time t is known.
constexpr std::int64_t mix_samples_final(Time t) {
    return mix_position(t).sample + 1;
}

class AudioSource {
  public:
    virtual ~AudioSource() = default;
    // Brings the source up to virtual time `until` and writes its next out.size() mix
    // samples (the mixer asks only for samples that are final at `until`).
    virtual void render(Time until, std::span<float> out) = 0;
    // The same samples are not wanted (no sink): a source may skip expensive work.
    // Nobody listens (no sink) until told otherwise: a source may stop synthesising.
    virtual void set_quiet(bool) {}
    virtual void discard(Time until, std::size_t count) {
        scratch_.resize(count);
        render(until, scratch_);
    }

  private:
    std::vector<float> scratch_;
};

}  // namespace pc
