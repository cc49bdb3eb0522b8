// Paces virtual time to the wall clock for the window front end. At every frame the host
// asks until when to sleep: virtual time t belongs at wall time origin + t. When the host
// has fallen far behind (more than kMaxLag) the origin moves to now instead of racing to
// catch up. With sound, the audio queue steers the origin slowly so that the queue stays
// near its target: more sound queued than wanted means virtual time runs ahead of the
// sound card's clock, so the next sleeps are a little longer, and shorter when less is
// queued. The correction is bounded per frame so the picture's pace never visibly jumps.
#pragma once

#include <chrono>

#include "platform/time.h"

namespace pc::host {

class Pacer {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kMaxLag = std::chrono::milliseconds(250);
    // Sound queued right after a frame's sound: it must outlast the frame (16.7 ms) plus a
    // device buffer (5.3 ms); with the resampler's 6 ms and the device's buffer the sound
    // reaches the ear about 36 ms after the event.
    static constexpr double kAudioTargetMs = 24.0;
    static constexpr double kAudioGain = 0.02;  // of the queue's error, per frame
    static constexpr Clock::duration kMaxStep = std::chrono::microseconds(500);

    // The wall time to sleep until before virtual time goes past `now`; `wall` is the
    // wall time of the call. The first call starts the clock.
    Clock::time_point deadline(Time now, Clock::time_point wall);
    // The virtual time that belongs at wall time `wall` (0 before the clock started).
    Time virtual_time(Clock::time_point wall) const;
    // How much sound is queued for the card (milliseconds), right after the frame's sound
    // was queued.
    void audio_queued(double ms);

    int resyncs() const { return resyncs_; }

  private:
    bool started_ = false;
    Time origin_virtual_ = 0;
    Clock::time_point origin_wall_{};
    int resyncs_ = 0;
};

}  // namespace pc::host
