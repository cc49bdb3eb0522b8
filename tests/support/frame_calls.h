// What program tests share when they play a program frame by frame: a host hook that calls
// a test's function at every vertical retrace (a key pressed there reaches the program as
// a child's press would), and the tone the speaker really gives for a requested one.
#pragma once

#include <functional>
#include <string>

#include "platform/machine.h"

namespace pc::testing {

class FrameCalls : public pc::HostHooks {
  public:
    std::function<void(pc::Time)> each_frame;
    long frames = 0;
    void frame(pc::Time when) override {
        ++frames;
        if (each_frame) each_frame(when);
    }
};

// The tone the speaker gives for a request of `hz`: the timer's input clock divided by the
// whole divisor that the run-time library programs, rounded (the event log shows this).
inline int heard_hz(unsigned hz) {
    const unsigned divisor = 1193182 / hz;
    return static_cast<int>((1193182 + divisor / 2) / divisor);
}

// The event-log words of that tone starting.
inline std::string speaker_on(unsigned hz) {
    return "speaker on " + std::to_string(heard_hz(hz));
}

}  // namespace pc::testing
