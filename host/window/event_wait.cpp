/*
 * Sleeps until a deadline or the arrival of host events. The constructor looks for an X11
 * connection under the window; with one, wait_until() polls its descriptor, otherwise it uses
 * SDL's timed wait. Both loop back to pending() after waking.
 */
#include "host/window/event_wait.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <cerrno>
#include <thread>

#include "host/window/sdl_library.h"

#ifdef PC_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace pc::host {

EventWait::EventWait(SDL_Window* window) {
#ifdef PC_HAVE_X11
    SDL_SysWMinfo info;
    // SDL reads the version to know the layout of the structure, so it is set before the call.
    SDL_VERSION(&info.version);
    if (window && sdl().SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        x11_display_ = info.info.x11.display;
        x11_fd_ = ConnectionNumber(info.info.x11.display);
    }
#else
    (void)window;
#endif
}

bool EventWait::pending() {
    if (sdl().SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
#ifdef PC_HAVE_X11
    // Xlib may already hold events it has read, which polling the descriptor would miss; this
    // counts them, after flushing and reading what is there.
    if (x11_display_)
        return sdl().XEventsQueued(static_cast<Display*>(x11_display_), QueuedAfterFlush) > 0;
#endif
    return false;
}

bool EventWait::wait_until(Clock::time_point deadline) {
    using namespace std::chrono;
    for (bool first = true;; first = false) {
        // Skipped on the first pass, since the caller has just asked. Later it comes before the
        // deadline check, so events that arrive at the last moment still count.
        if (!first && pending()) return true;
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero()) return false;
        if (x11_fd_ >= 0) {
            pollfd fd{x11_fd_, POLLIN, 0};
            const auto ns = duration_cast<nanoseconds>(left).count();
            const timespec timeout{static_cast<time_t>(ns / 1'000'000'000),
                                   static_cast<long>(ns % 1'000'000'000)};
            const int n = ::ppoll(&fd, 1, &timeout, nullptr);
            if (n == 0) return false;
            // A signal: SDL turns SIGINT and SIGTERM into a quit event at its next pump.
            if (n < 0) return errno == EINTR;
            continue;  // readable: pending() reads what came
        }
        // Rounded down: with 2.7 ms left, SDL waits 2 ms and the last 0.7 ms is slept. The null
        // event leaves what arrived in SDL's queue.
        const auto ms = duration_cast<milliseconds>(left).count();
        if (ms >= 1) {
            sdl().SDL_PumpEvents();
            if (sdl().SDL_WaitEventTimeout(nullptr, static_cast<int>(ms))) return true;
        } else {
            std::this_thread::sleep_until(deadline);
        }
    }
}

}  // namespace pc::host
