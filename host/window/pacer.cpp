/*
 * Keeps one pair of origins, a virtual and a wall time that belong together, which the first
 * deadline() sets. Until then virtual_time() gives 0 and audio_queued() does nothing. Both
 * conversions read the same pair, so a resync or an audio correction shows in each of them.
 */
#include "host/window/pacer.h"

#include <algorithm>

namespace pc::host {

Pacer::Clock::time_point Pacer::deadline(Time now, Clock::time_point wall) {
    if (!started_) {
        started_ = true;
        origin_virtual_ = now;
        origin_wall_ = wall;
        return wall;
    }
    const auto target =
        origin_wall_ + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::nanoseconds((now - origin_virtual_) / kNanosecond));
    if (wall - target > kMaxLag) {
        origin_virtual_ = now;
        origin_wall_ = wall;
        ++resyncs_;
        return wall;
    }
    return target;
}

Time Pacer::virtual_time(Clock::time_point wall) const {
    if (!started_) return 0;
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(wall - origin_wall_);
    return origin_virtual_ + since.count() * kNanosecond;
}

void Pacer::audio_queued(double ms) {
    if (!started_) return;
    // With 34 ms queued the origin moves (34 - 24) * 0.02 = 0.2 ms later; an error beyond 25 ms is
    // held to 0.5 ms.
    const double step_ms = std::clamp((ms - kAudioTargetMs) * kAudioGain,
                                      -std::chrono::duration<double, std::milli>(kMaxStep).count(),
                                      std::chrono::duration<double, std::milli>(kMaxStep).count());
    origin_wall_ += std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::milli>(step_ms));
}

}  // namespace pc::host
