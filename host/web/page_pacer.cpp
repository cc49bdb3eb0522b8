/*
 * Maps virtual time to the page's clock through a movable origin, which a stall resets and the
 * sound queue nudges.
 */
#include "host/web/page_pacer.h"

#include <algorithm>

namespace pc::host {

double PagePacer::due(Time now) const {
    return origin_page_ms_ +
           static_cast<double>(now - origin_virtual_) / static_cast<double>(kMillisecond);
}

bool PagePacer::may_run(Time now, double page_ms) {
    if (!started_ || page_ms - due(now) > kMaxLagMs) {
        if (started_) ++resyncs_;
        started_ = true;
        origin_virtual_ = now;
        origin_page_ms_ = page_ms;
        ran_at_page_ms_ = page_ms;
        return true;
    }
    // At page time 1000 the first frame may be due up to 1008, a further one with the same time
    // stamp only up to 1004.
    const double limit = page_ms + kLeadMs - (page_ms == ran_at_page_ms_ ? kSecondFrameMs : 0.0);
    if (due(now) > limit) return false;
    ran_at_page_ms_ = page_ms;
    return true;
}

void PagePacer::audio_queued(double ms, double wanted_ms) {
    if (!started_) return;
    origin_page_ms_ += std::clamp((ms - wanted_ms) * kAudioGain, -kMaxStepMs, kMaxStepMs);
}

}  // namespace pc::host
