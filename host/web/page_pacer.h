// Paces virtual time to the page's clock for the web front end. The browser calls the
// page once per displayed frame (requestAnimationFrame) with the frame's time stamp in
// milliseconds; virtual time t belongs at page time origin + t. At each frame of the
// emulated display the front end asks whether virtual time may go on: while it may, the
// emulated PC runs; when it may not, control goes back to the browser until its next
// frame. An emulated frame due less than kLeadMs after the browser's frame runs in that
// frame, so the two clocks, 59.94 and about 60 frames a second, meet half a frame apart
// and a late time stamp does not push a frame into the next one. A second emulated frame
// in the same browser frame must be due kSecondFrameMs earlier than that: where the two
// clocks slowly drift through each other, time stamps a little early or late would
// otherwise give two frames, then none, then two, for many frames.
//
// A hidden tab gets no animation frames, so the game stops; when it shows again, or after
// any stall of more than kMaxLagMs, the origin moves to now instead of racing to catch up.
// With sound, the audio queue steers the origin as the window's pacer does: more queued
// than wanted means virtual time runs ahead of the sound card's clock, so it slows a
// little, by at most kMaxStepMs a frame.
#pragma once

#include "platform/time.h"

namespace pc::host {

class PagePacer {
  public:
    static constexpr double kLeadMs = 8.0;
    static constexpr double kSecondFrameMs = 4.0;
    static constexpr double kMaxLagMs = 250.0;
    // Sound queued right after a frame's sound, unless the page wants more: it must
    // outlast the browser's frame (16.7 ms) and the page's lateness in delivering it.
    static constexpr double kAudioTargetMs = 24.0;
    static constexpr double kAudioGain = 0.02;  // of the queue's error, per frame
    static constexpr double kMaxStepMs = 0.5;

    // True when virtual time `now` may go on at page time `page_ms` (the time stamp of the
    // browser's latest frame); false: wait for the browser's next frame and ask again.
    // The first call starts the clock.
    bool may_run(Time now, double page_ms);
    // How much sound is queued for the card (milliseconds), right after the frame's sound
    // was queued, and how much should be.
    void audio_queued(double ms, double wanted_ms = kAudioTargetMs);

    // The page time at which virtual time `now` is due.
    double due(Time now) const;
    int resyncs() const { return resyncs_; }

  private:
    bool started_ = false;
    Time origin_virtual_ = 0;
    double origin_page_ms_ = 0.0;
    double ran_at_page_ms_ = -1.0;  // the browser frame in which virtual time last went on
    int resyncs_ = 0;
};

}  // namespace pc::host
