// Waiting for the host's events without polling: the window sleeps until a wall-clock
// deadline or until something arrives from the display, whichever is first. On X11 it
// waits on the display connection itself (flushing what SDL has written first), with a
// timeout of nanoseconds; elsewhere on SDL's own wait, which counts in whole milliseconds,
// and the last part of a millisecond is slept.
#pragma once

#include <SDL.h>

#include <chrono>

namespace pc::host {

class EventWait {
  public:
    using Clock = std::chrono::steady_clock;

    explicit EventWait(SDL_Window* window);

    // True when events wait to be read: in SDL's queue or on the display connection.
    bool pending();
    // Sleeps until `deadline` or until events arrive; true when they did. Call it after
    // pending() said no (and nothing was read from the display since).
    bool wait_until(Clock::time_point deadline);

  private:
    void* x11_display_ = nullptr;  // the X connection SDL draws on, when it is X11
    int x11_fd_ = -1;
};

}  // namespace pc::host
