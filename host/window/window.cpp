#include "host/window/window.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "host/core/host_error.h"
#include "host/core/host_keymap.h"
#include "host/window/child_process.h"
#include "host/window/event_wait.h"
#include "host/window/pace_plan.h"
#include "host/window/presenter.h"
#include "host/window/sdl_audio_output.h"
#include "host/window/sdl_handles.h"
#include "host/window/sdl_library.h"
#include "host/window/video_driver_choice.h"
#include "host/window/window_size.h"
#include "host/window/x11_window_guard.h"
#include "platform/audio_devices.h"
#include "platform/keyboard_controller.h"

namespace pc::host {

namespace {

// Room left on the display for the window's frame and the desktop's panels.
constexpr int kMarginW = 32;
constexpr int kMarginH = 96;
constexpr int kMaxDefaultScale = 2;

// Starts SDL's video. Without a display named in the environment, the libraries that SDL
// tries on the way (Wayland's client library) print their own complaints on stderr; SDL's
// error says what matters, so they are kept off the terminal then.
bool start_video() {
    const bool no_display = !sdl().SDL_getenv("DISPLAY") && !sdl().SDL_getenv("WAYLAND_DISPLAY");
    if (!no_display) return sdl().SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) ::dup2(null, STDERR_FILENO);
    const bool ok = sdl().SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (saved >= 0) {
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    if (null >= 0) ::close(null);
    return ok;
}

int default_scale() {
    SDL_Rect usable;
    if (sdl().SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    return std::min(largest_window_scale(usable.w - kMarginW, usable.h - kMarginH, {}),
                    kMaxDefaultScale);
}

}  // namespace

struct WindowFrontEnd::Sdl {
    // Members are destroyed in reverse order: sound, presenter, window, the guard of the
    // window (after the window), then video.
    struct Video {
        ~Video() { sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    };
    ~Sdl() {
        audio.reset();
        events.reset();
        presenter.reset();
        guard.before_destroy();
        window.reset();
    }
    Video video;
    X11WindowGuard guard;
    SdlWindow window;
    std::unique_ptr<Presenter> presenter;
    std::unique_ptr<EventWait> events;
    std::unique_ptr<SdlAudioOutput> audio;
};

WindowFrontEnd::WindowFrontEnd(Machine& machine, DisplayFrame& display, const Options& options,
                               const std::string& program, const std::string& title)
    : machine_(machine),
      display_(display),
      max_ms_(options.max_ms),
      fullscreen_(options.fullscreen),
      fit_on_leaving_fullscreen_(options.fullscreen && options.scale == 0) {
    // Decided before SDL's video starts here: trying the renderer happens in a child.
    const PresenterKind kind = requested_presenter();
    const bool gpu = kind == PresenterKind::automatic && accelerated_renderer_on_gpu();

    if (!start_video())
        throw HostError(std::string("cannot open a window (") + sdl().SDL_GetError() + ")");
    sdl_ = std::make_unique<Sdl>();
    const char* driver = sdl().SDL_GetCurrentVideoDriver();
    if (!video_driver_acceptable(driver ? driver : "", sdl().SDL_getenv("SDL_VIDEODRIVER")))
        throw HostError(std::string("cannot open a window (no display: SDL started only its \"") +
                        (driver ? driver : "") + "\" driver, which shows nothing)");

    const int scale = options.scale > 0 ? options.scale : default_scale();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    sdl_->window.reset(sdl().SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                              SDL_WINDOWPOS_CENTERED, DisplayFrame::kWidth * scale,
                                              DisplayFrame::kHeight * scale, flags));
    if (!sdl_->window)
        throw HostError(std::string("cannot open a window (") + sdl().SDL_GetError() + ")");
    sdl().SDL_SetWindowMinimumSize(sdl_->window.get(), DisplayFrame::kWidth / 2,
                                   DisplayFrame::kHeight / 2);
    sdl_->presenter = open_presenter(sdl_->window.get(), kind, gpu, options.scaling);
    // Watched once the presenter is open: an OpenGL renderer makes SDL replace the X
    // window with one made for OpenGL, and the first one's destruction is no close.
    sdl_->guard.watch(sdl_->window.get());
    sdl_->events = std::make_unique<EventWait>(sdl_->window.get());
    sdl().SDL_ShowCursor(fullscreen_ ? SDL_DISABLE : SDL_ENABLE);
    sdl().SDL_StopTextInput();  // keys only: no input method in the way

    if (!options.mute) {
        std::string why;
        sdl_->audio = SdlAudioOutput::open(machine_.config().audio_rate, &why);
        if (!sdl_->audio)
            std::fprintf(stderr, "%s: no sound (%s); playing without it\n", program.c_str(),
                         why.c_str());
    }
    machine_.audio().set_sink(sdl_->audio.get());
    display_.refresh(machine_.vga());
    present();
}

WindowFrontEnd::~WindowFrontEnd() {
    machine_.audio().set_sink(nullptr);
}

std::string WindowFrontEnd::finish() {
    machine_.audio().set_sink(nullptr);
    if (sdl_) sdl_->audio.reset();
    return {};
}

HostHooks::Pacing WindowFrontEnd::pace(Time /*now*/, Time next) {
    if (!sdl_) return {};  // the window has gone for a message box
    for (;;) {
        // After a wait that ran to its end nothing has come: the display connection was
        // empty before it and stayed so, unless a frame was presented since.
        if (!quiet_) read_events();
        quiet_ = false;
        const auto wall = Pacer::Clock::now();
        pacer_.deadline(next, wall);  // starts the clock; starts it again when far behind
        const PaceState state{.next = next,
                              .present = std::max(pacer_.virtual_time(wall), reached_),
                              .input_waiting = keys_.waiting(),
                              .release = keys_.next_release(),
                              .next_frame = next_frame_,
                              .still = still_frames_ >= kStillAfterFrames};
        const PaceStep step = plan_pace(state);
        switch (step.kind) {
            case PaceStep::Kind::run:
                return {step.at, false};
            case PaceStep::Kind::input:
                return {step.at, true};
            case PaceStep::Kind::sleep:
                if (sdl_->events->wait_until(pacer_.deadline(step.at, wall)))
                    continue;  // events came: read them
                reached_ = step.at;
                quiet_ = true;
                break;
        }
    }
}

void WindowFrontEnd::input(Time now) {
    keys_.deliver(now, machine_.keyboard());
}

void WindowFrontEnd::frame(Time now) {
    if (!sdl_) return;
    next_frame_ = now + kFramePeriod;
    if (sdl_->audio && sdl_->audio->playing()) pacer_.audio_queued(sdl_->audio->queued_ms());
    sdl().SDL_PumpEvents();  // also what SDL does now and then (its screen saver timer)
    read_events();
    if (keys_.waiting() || keys_.next_release() <= now) keys_.deliver(now, machine_.keyboard());
    display_.update(machine_.vga());
    const bool drawn = present();
    const bool sounding = sdl_->audio && sdl_->audio->playing();
    still_frames_ = drawn || sounding ? 0 : still_frames_ + 1;
    quiet_ = false;
}

void WindowFrontEnd::read_events() {
    const bool pending = sdl_->events->pending();
    if (sdl_->guard.gone()) throw PowerOff{0};  // destroyed from outside
    if (!pending) return;
    SDL_Event e;
    while (sdl().SDL_PollEvent(&e)) {
        handle(e);
        still_frames_ = 0;  // a key, an uncovered window: the next retraces matter again
    }
}

void WindowFrontEnd::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            throw PowerOff{0};
        case SDL_SYSWMEVENT:
            if (sdl_->guard.destroyed_by(e)) throw PowerOff{0};
            break;
        case SDL_KEYDOWN: {
            if (e.key.repeat) break;
            const SDL_Scancode code = e.key.keysym.scancode;
            if ((code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) &&
                (e.key.keysym.mod & KMOD_ALT)) {
                swallowed_.push_back(code);
                toggle_fullscreen();
                break;
            }
            if (const auto key = set1_key_from_usb_usage(code)) keys_.down(*key);
            break;
        }
        case SDL_KEYUP: {
            const SDL_Scancode code = e.key.keysym.scancode;
            if (const auto it = std::find(swallowed_.begin(), swallowed_.end(), code);
                it != swallowed_.end()) {
                swallowed_.erase(it);
                break;
            }
            if (const auto key = set1_key_from_usb_usage(code)) keys_.up(*key);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Keys released while another window has the keyboard never reach
                    // us: let them go now rather than leave them held.
                    keys_.release_all();
                    swallowed_.clear();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    needs_repaint_ = true;
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    if (sdl_->guard.gone()) throw PowerOff{0};
}

void WindowFrontEnd::toggle_fullscreen() {
    fullscreen_ = !fullscreen_;
    sdl().SDL_SetWindowFullscreen(sdl_->window.get(),
                                  fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullscreen_ && fit_on_leaving_fullscreen_) {
        fit_on_leaving_fullscreen_ = false;
        fit_window_to_display();
    }
    sdl().SDL_ShowCursor(fullscreen_ ? SDL_DISABLE : SDL_ENABLE);
    needs_repaint_ = true;
}

void WindowFrontEnd::fit_window_to_display() {
    SDL_Window* window = sdl_->window.get();
    const int display = std::max(0, sdl().SDL_GetWindowDisplayIndex(window));
    SDL_Rect usable;
    if (sdl().SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
    WindowBorders b;
    if (sdl().SDL_GetWindowBordersSize(window, &b.top, &b.left, &b.bottom, &b.right) != 0) b = {};
    const int scale = largest_window_scale(usable.w, usable.h, b);
    const int w = DisplayFrame::kWidth * scale, h = DisplayFrame::kHeight * scale;
    // Asked for after leaving full screen: the window manager first gives the window back
    // the size it had before, then takes these.
    sdl().SDL_SetWindowSize(window, w, h);
    sdl().SDL_SetWindowPosition(window, usable.x + b.left + (usable.w - b.left - b.right - w) / 2,
                                usable.y + b.top + (usable.h - b.top - b.bottom - h) / 2);
}

bool WindowFrontEnd::present() {
    const FrameChanges changes = display_.take_changes();
    if (!changes.any() && !needs_repaint_) return false;
    sdl_->presenter->present(display_, changes, needs_repaint_);
    needs_repaint_ = false;
    return true;
}

void WindowFrontEnd::show_error(const std::string& title, const std::string& text) {
    // The box is drawn by a process of its own, which must share nothing with this one's
    // display connection: the window, its sound and SDL's video end first.
    machine_.audio().set_sink(nullptr);
    sdl_.reset();
    std::optional<std::chrono::steady_clock::duration> limit;
    if (max_ms_) {
        const Time left = std::max<Time>(0, *max_ms_ * kMillisecond - machine_.now());
        limit = std::chrono::nanoseconds(left / kNanosecond);
    }
    run_in_child(
        [&](int) {
            sdl().SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(),
                                           nullptr);
        },
        limit);
}

}  // namespace pc::host
