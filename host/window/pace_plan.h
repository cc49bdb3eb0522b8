// How the window answers the machine's question "how far may virtual time go?"
// (HostHooks::pace). Virtual time never runs ahead of the wall clock: it catches up with
// the present whenever the host wakes, and the host sleeps until the next moment it must
// act itself — the next retrace, whose picture is presented as soon as the wall clock
// reaches it, or the due release of a quick tap — or until input arrives. The machine's
// other events in between (a timer ticking 600 times a second) cost no wake-up: they run
// in the catch-up, all at once. Input is handed in at the virtual time of its arrival:
// the machine first catches up with that moment, then takes the keys.
#pragma once

#include "platform/time.h"

namespace pc::host {

struct PaceStep {
    enum class Kind {
        run,    // virtual time may go on up to `at` before the machine asks again
        input,  // hand the host's input in at `at`
        sleep,  // wait until the wall clock reaches virtual time `at` (or input arrives)
    };
    Kind kind = Kind::run;
    Time at = 0;
    bool operator==(const PaceStep&) const = default;
};

struct PaceState {
    Time next = 0;     // where the machine would go next (its next event)
    Time present = 0;  // the virtual time that belongs to the wall clock now
    bool input_waiting = false;
    Time release = kNever;  // a quick tap's release held back until then
    Time next_frame = 0;    // the next retrace (0: not known yet)
    // The picture has stood still for a while and nothing sounds: no retrace needs the
    // host, which then wakes only every kStillWake (or for input) and lets the machine
    // catch up with the frames in between at once.
    bool still = false;
};

inline constexpr Time kStillWake = 100 * kMillisecond;

PaceStep plan_pace(const PaceState& s);

}  // namespace pc::host
