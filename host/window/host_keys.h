// The host keyboard's presses and releases on their way to the emulated keyboard. The
// window collects them as it reads its events and hands them in together at one virtual
// time, the one at which they arrived (input). A key released less than a frame of the
// display after it went down is held down until that frame has passed, so that a program
// that looks at its keys once a frame still sees a quick tap; the window asks for the
// machine to stop at that time (next_release). The host's own key repeat never gets here:
// the emulated keyboard repeats by itself.
#pragma once

#include <vector>

#include "host/core/key_script.h"
#include "platform/time.h"

namespace pc {
class KeyboardController;
}

namespace pc::host {

class HostKeys {
  public:
    // One frame of mode 0x12's display (525 lines of 31 468.75 a second).
    static constexpr Time kShortestTap = 16'683'217'477;

    void down(ScanKey key);
    void up(ScanKey key);
    // Every key that went down comes up (the window lost the keyboard focus, so their
    // releases will never arrive).
    void release_all();

    // Presses or releases are waiting to be handed in.
    bool waiting() const { return !arrived_.empty(); }
    // When the next release held back for a quick tap is due (kNever: none is).
    Time next_release() const;
    // Hands the keyboard what arrived and the held-back releases due at `now`.
    void deliver(Time now, KeyboardController& keyboard);

  private:
    struct Arrived {
        ScanKey key;
        bool down;
    };
    struct Held {
        ScanKey key;
        Time since;             // handed in as pressed at this time
        Time release = kNever;  // its release, held back until then
    };
    void release(Held& h, KeyboardController& keyboard);

    std::vector<Arrived> arrived_;
    std::vector<Held> held_;
};

}  // namespace pc::host
