/*
 * Runs the emulated machine inside an SDL window. The constructor brings up SDL video, the window,
 * the presenter and, unless muted, the sound, in that order, then paints the first picture. After
 * that, frame() sleeps until the pacer's deadline, passes the host's key events on, brings the
 * display up to date and presents it. Window events and the full-screen switch do not draw: they
 * set needs_repaint_, which the next present() uses up. The machine holds a plain pointer to the
 * sound output, so it is detached before that output is destroyed.
 */
#include "host/window.h"

#include <SDL.h>

#include <algorithm>
#include <thread>

#include "host/host_error.h"
#include "host/host_keymap.h"
#include "host/presenter.h"
#include "host/sdl_audio_output.h"
#include "host/sdl_handles.h"
#include "platform/audio_devices.h"
#include "platform/keyboard_controller.h"

namespace pc::host {

namespace {

// Room left on the display for the window's frame and the desktop's panels.
constexpr int kMarginW = 32;
constexpr int kMarginH = 96;
constexpr int kMaxDefaultScale = 2;

// Picks the largest whole scale that leaves the margins free on the first display, from 1 to
// kMaxDefaultScale. For a 640x480 picture, a usable area of 1366x768 gives min(1334 / 640, 672 /
// 480) = min(2, 1) = 1. An area too small for the picture gives 0 or less, which the clamp lifts
// to 1.
int default_scale() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    const int s = std::min((usable.w - kMarginW) / DisplayFrame::kWidth,
                           (usable.h - kMarginH) / DisplayFrame::kHeight);
    return std::clamp(s, 1, kMaxDefaultScale);
}

}  // namespace

struct WindowFrontEnd::Sdl {
    // Members are destroyed in reverse order: presenter, window, then video.
    struct Video {
        // Undoes the constructor's SDL_InitSubSystem. Sdl is created only once that call has
        // succeeded, so the two stay paired, also when a later step of the constructor throws.
        ~Video() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    };
    Video video;
    SdlWindow window;
    std::unique_ptr<Presenter> presenter;
    std::unique_ptr<SdlAudioOutput> audio;
};

WindowFrontEnd::WindowFrontEnd(Machine& machine, DisplayFrame& display, const Options& options,
                               const std::string& title)
    : machine_(machine), display_(display), fullscreen_(options.fullscreen) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw HostError(std::string("cannot open a window (") + SDL_GetError() + ")");
    sdl_ = std::make_unique<Sdl>();

    const int scale = options.scale > 0 ? options.scale : default_scale();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    sdl_->window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, DisplayFrame::kWidth * scale,
                                        DisplayFrame::kHeight * scale, flags));
    if (!sdl_->window)
        throw HostError(std::string("cannot open a window (") + SDL_GetError() + ")");
    SDL_SetWindowMinimumSize(sdl_->window.get(), DisplayFrame::kWidth / 2,
                             DisplayFrame::kHeight / 2);
    sdl_->presenter = open_presenter(sdl_->window.get());
    SDL_ShowCursor(fullscreen_ ? SDL_DISABLE : SDL_ENABLE);
    SDL_StopTextInput();  // keys only: no input method in the way

    if (!options.mute) sdl_->audio = SdlAudioOutput::open(machine_.config().audio_rate);
    machine_.audio().set_sink(sdl_->audio.get());
    // needs_repaint_ starts out true, so this first present() paints whatever the changes say.
    display_.refresh(machine_.vga());
    present();
}

WindowFrontEnd::~WindowFrontEnd() {
    // The destructor's body runs before sdl_ is destroyed, so the machine lets go of the sound
    // output while it still exists.
    machine_.audio().set_sink(nullptr);
}

std::string WindowFrontEnd::finish() {
    machine_.audio().set_sink(nullptr);
    // From here on frame() finds no sound output and gives the pacer no queue length.
    sdl_->audio.reset();
    return {};
}

void WindowFrontEnd::frame(Time now) {
    if (sdl_->audio && sdl_->audio->playing()) pacer_.audio_queued(sdl_->audio->queued_ms());
    const auto deadline = pacer_.deadline(now, Pacer::Clock::now());
    if (deadline > Pacer::Clock::now()) std::this_thread::sleep_until(deadline);
    // Events are read after the sleep, so keys pressed during it count for this frame.
    handle_events();
    display_.update(machine_.vga());
    present();
}

void WindowFrontEnd::handle_events() {
    KeyboardController& keyboard = machine_.keyboard();
    // Releases held back from the previous frame come first.
    for (const ScanKey& k : deferred_ups_) {
        keyboard.key_up(k.scan, k.extended);
        std::erase(held_, k);
    }
    deferred_ups_.clear();
    std::vector<ScanKey> pressed_now;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // Leaves frame() at once: events still queued stay unread and this frame is not
                // presented.
                throw PowerOff{0};
            case SDL_KEYDOWN: {
                if (e.key.repeat) break;
                const SDL_Scancode code = e.key.keysym.scancode;
                if ((code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) &&
                    (e.key.keysym.mod & KMOD_ALT)) {
                    // Remembered so that the release of this Enter is kept from the emulated
                    // keyboard, which was not told of the press.
                    swallowed_.push_back(code);
                    toggle_fullscreen();
                    break;
                }
                // SDL's scancodes follow the USB keyboard usage numbers, so the code is looked up
                // as it is; a key without a match is dropped.
                const auto key = set1_key_from_usb_usage(code);
                if (!key) break;
                keyboard.key_down(key->scan, key->extended);
                pressed_now.push_back(*key);
                // A key stands in held_ once, so release_all_keys() sends one release for it.
                if (std::find(held_.begin(), held_.end(), *key) == held_.end())
                    held_.push_back(*key);
                break;
            }
            case SDL_KEYUP: {
                const SDL_Scancode code = e.key.keysym.scancode;
                if (const auto it = std::find(swallowed_.begin(), swallowed_.end(), code);
                    it != swallowed_.end()) {
                    swallowed_.erase(it);
                    break;
                }
                const auto key = set1_key_from_usb_usage(code);
                if (!key) break;
                // A tap that went down and up since the last frame is held until the
                // next one, so that a program looking once a frame still sees it down.
                if (std::find(pressed_now.begin(), pressed_now.end(), *key) != pressed_now.end()) {
                    // The key stays in held_ until then, so losing the focus first still releases
                    // it; release_all_keys() empties this list too, so that the release is not
                    // sent twice.
                    deferred_ups_.push_back(*key);
                    break;
                }
                keyboard.key_up(key->scan, key->extended);
                std::erase(held_, *key);
                break;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // Keys released while another window has the keyboard never
                        // reach us: let them go now rather than leave them held.
                        release_all_keys();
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
    }
}

void WindowFrontEnd::release_all_keys() {
    // Last pressed, first released: Ctrl then C lets go of C before Ctrl.
    for (auto k = held_.rbegin(); k != held_.rend(); ++k)
        machine_.keyboard().key_up(k->scan, k->extended);
    held_.clear();
    swallowed_.clear();
    deferred_ups_.clear();
}

void WindowFrontEnd::toggle_fullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(sdl_->window.get(), fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_ShowCursor(fullscreen_ ? SDL_DISABLE : SDL_ENABLE);
    needs_repaint_ = true;
}

void WindowFrontEnd::present() {
    const FrameChanges changes = display_.take_changes();
    if (!changes.any() && !needs_repaint_) return;
    sdl_->presenter->present(display_, changes, needs_repaint_);
    needs_repaint_ = false;
}

void WindowFrontEnd::show_error(const std::string& title, const std::string& text) {
    // A full-screen window could cover the message box, which blocks until it is dismissed, so the
    // window leaves full screen and is hidden first.
    if (fullscreen_) SDL_SetWindowFullscreen(sdl_->window.get(), 0);
    SDL_HideWindow(sdl_->window.get());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

}  // namespace pc::host
