// The window front end (SDL2): the emulated display in a window or full screen, the host
// keyboard as the emulated keyboard, the sound on the host's audio device, and virtual
// time paced to the wall clock.
//
// At every frame of the emulated display (the machine's frame hook) it sleeps until the
// wall clock has caught up with virtual time (never spinning), then hands the host key
// events that arrived meanwhile to the emulated keyboard at the frame's virtual time, and
// presents the picture only when the VGA's planes or colours changed or the window needs
// repainting, and then only the rows that changed where it can (presenter.h). So a program
// that waits for a key costs a few wake-ups a frame and nothing else.
//
// Keys: by their place on the keyboard (host_keymap.h); the host's own auto-repeat is
// ignored (the emulated keyboard repeats by itself); a tap whose press and release both
// arrive within one frame is released a frame later. Alt+Enter toggles full screen and is
// not passed on; no other key belongs to the host. Closing the window powers the machine
// off (exit status 0).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/display_frame.h"
#include "host/front_end.h"
#include "host/key_script.h"
#include "host/options.h"
#include "host/pacer.h"

namespace pc::host {

class WindowFrontEnd : public FrontEnd {
  public:
    // Opens the window (and the sound device unless muted). Throws HostError when there
    // is no display to open a window on.
    WindowFrontEnd(Machine& machine, DisplayFrame& display, const Options& options,
                   const std::string& title);
    ~WindowFrontEnd() override;
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    void frame(Time now) override;
    void show_error(const std::string& title, const std::string& text) override;
    std::string finish() override;

  private:
    struct Sdl;
    void handle_events();
    void toggle_fullscreen();
    void release_all_keys();
    void present();

    Machine& machine_;
    DisplayFrame& display_;
    std::unique_ptr<Sdl> sdl_;
    Pacer pacer_;
    bool fullscreen_;
    bool needs_repaint_ = true;          // the window was uncovered, resized or shown
    std::vector<ScanKey> held_;          // keys the emulated keyboard has down
    std::vector<int> swallowed_;         // host keys whose release is not passed on
    std::vector<ScanKey> deferred_ups_;  // taps shorter than a frame, released next frame
};

}  // namespace pc::host
