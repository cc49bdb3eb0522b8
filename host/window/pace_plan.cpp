#include "host/window/pace_plan.h"

#include <algorithm>

namespace pc::host {

PaceStep plan_pace(const PaceState& s) {
    using Kind = PaceStep::Kind;
    if (s.input_waiting) {
        // Events that belong before the arrival run first.
        if (s.next < s.present) return {Kind::run, s.present};
        return {Kind::input, s.present};
    }
    if (s.release <= s.next) {
        if (s.release <= s.present) return {Kind::input, s.release};
        return {Kind::sleep, s.release};
    }
    if (s.next <= s.present) return {Kind::run, std::min(s.present, s.release)};
    // Nothing for the host before the next retrace (or, on a still picture, before its
    // next look): the events up to it run when the host wakes there.
    const Time host_moment = s.still ? s.next_frame + kStillWake : s.next_frame;
    return {Kind::sleep, std::min(std::max(s.next, host_moment), s.release)};
}

}  // namespace pc::host
