#include "host/window/x11_window_guard.h"

#include <SDL_syswm.h>

#include "host/window/sdl_library.h"

#ifdef PC_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace pc::host {

#ifdef PC_HAVE_X11

namespace {
X11WindowGuard* g_guard = nullptr;  // the guard Xlib's error handler reports to
}

struct X11ErrorRoute {
    static int on_error(Display* display, XErrorEvent* error) {
        X11WindowGuard* g = g_guard;
        if (g && display == g->display_) {
            if (error->resourceid == g->window_) {
                g->gone_ = true;
                return 0;
            }
            if (g->gone_ && (error->error_code == BadWindow || error->error_code == BadDrawable))
                return 0;
        }
        const auto previous = g ? reinterpret_cast<XErrorHandler>(g->previous_) : nullptr;
        return previous ? previous(display, error) : 0;
    }
};

void X11WindowGuard::watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !sdl().SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    if (g_guard && g_guard != this) return;  // one window is watched at a time
    display_ = info.info.x11.display;
    window_ = info.info.x11.window;
    sdl().SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    if (!g_guard) {
        g_guard = this;
        previous_ = reinterpret_cast<void*>(sdl().XSetErrorHandler(&X11ErrorRoute::on_error));
    }
}

bool X11WindowGuard::destroyed_by(const SDL_Event& event) const {
    if (!display_ || event.type != SDL_SYSWMEVENT || !event.syswm.msg ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    return x.type == DestroyNotify && x.xdestroywindow.window == window_;
}

void X11WindowGuard::before_destroy() {
    if (!gone_ || !display_) return;
    // SDL hides a window before destroying it and, when it takes it for mapped (it asks
    // the server, which no longer knows the window), waits for its UnmapNotify, which
    // never comes: one is put in the queue for it to find.
    XEvent event{};
    event.xunmap.type = UnmapNotify;
    event.xunmap.display = static_cast<Display*>(display_);
    event.xunmap.event = window_;
    event.xunmap.window = window_;
    sdl().XPutBackEvent(static_cast<Display*>(display_), &event);
}

void X11WindowGuard::sync() {
    if (display_) sdl().XSync(static_cast<Display*>(display_), False);
}

X11WindowGuard::~X11WindowGuard() {
    if (g_guard != this) return;
    sync();
    sdl().XSetErrorHandler(reinterpret_cast<XErrorHandler>(previous_));
    g_guard = nullptr;
}

#else

void X11WindowGuard::watch(SDL_Window*) {}
bool X11WindowGuard::destroyed_by(const SDL_Event&) const {
    return false;
}
void X11WindowGuard::sync() {}
void X11WindowGuard::before_destroy() {}
X11WindowGuard::~X11WindowGuard() = default;

#endif

}  // namespace pc::host
