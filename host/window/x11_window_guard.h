// A window destroyed from outside (by another X client, e.g. `xdotool windowclose`) must
// end the program as closing it does, not with Xlib's "X Error of failed request" and exit
// status 1. While a guard lives, X errors about its window are ignored (Xlib's default
// handler would end the process), and the window's DestroyNotify event is recognised.
// Xlib calls its error handler without a context, so the one guard that watches a
// window is found through a pointer of this file; errors about anything else go to the
// handler that was installed before (SDL's).
#pragma once

#include <SDL.h>

namespace pc::host {

class X11WindowGuard {
  public:
    X11WindowGuard() = default;
    // Flushes the display (errors about requests already sent arrive while the guard
    // still ignores them), then puts the previous handler back.
    ~X11WindowGuard();
    X11WindowGuard(const X11WindowGuard&) = delete;
    X11WindowGuard& operator=(const X11WindowGuard&) = delete;

    // Starts watching `window` when SDL draws it through X11; does nothing elsewhere.
    // Also asks SDL for the system's own window events (SDL_SYSWMEVENT).
    void watch(SDL_Window* window);
    // True when `event` says that the watched window has been destroyed.
    bool destroyed_by(const SDL_Event& event) const;
    // True once an error or an event showed that the window no longer exists.
    bool gone() const { return gone_; }
    // To be called just before SDL destroys the watched window: when the window is gone
    // already, SDL must not wait for it to be unmapped.
    void before_destroy();
    // Waits until the X server has handled every request sent so far.
    void sync();

  private:
    friend struct X11ErrorRoute;
    void* display_ = nullptr;
    unsigned long window_ = 0;
    bool gone_ = false;
    void* previous_ = nullptr;  // the handler installed before
};

}  // namespace pc::host
