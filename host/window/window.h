// The window front end (SDL2): the emulated display in a window or full screen, the host
// keyboard as the emulated keyboard, the sound on the host's audio device, and virtual
// time paced to the wall clock.
//
// Pacing (the machine's pace hook, pace_plan.h): virtual time never runs ahead of the
// wall clock. The front end sleeps until the next retrace (or the due release of a quick
// tap), waiting on the display connection (event_wait.h), and then lets virtual time catch
// up with the present: the machine's events in between, such as a timer's ticks, cost no
// wake-up of their own. A host key wakes the sleep at once; the machine catches up with the
// moment of its arrival and the key reaches the emulated keyboard at that virtual time, and
// a halted program wakes for it.
//
// Picture (the frame hook, at the start of every vertical retrace): the picture the
// program drew during the frame is presented right then, and only when the VGA's planes
// or colours changed or the window needs repainting, and then only the rows that changed
// where it can (presenter.h).
//
// Keys: by their place on the keyboard (host_keymap.h); the host's own auto-repeat is
// ignored (the emulated keyboard repeats by itself); a quick tap is held down for a frame
// (host_keys.h). Alt+Enter toggles full screen and is not passed on; no other key belongs
// to the host. Closing the window, from the window manager or by another client destroying
// it, powers the machine off (exit status 0).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/core/display_frame.h"
#include "host/core/front_end.h"
#include "host/core/options.h"
#include "host/window/host_keys.h"
#include "host/window/pacer.h"

union SDL_Event;

namespace pc::host {

class WindowFrontEnd : public FrontEnd {
  public:
    // One frame of mode 0x12's display: the next retrace comes this long after one.
    static constexpr Time kFramePeriod = HostKeys::kShortestTap;

    // Opens the window titled `title` (and the sound device unless muted; `program`
    // names the program in messages). Throws HostError when there is no display to open
    // a window on.
    WindowFrontEnd(Machine& machine, DisplayFrame& display, const Options& options,
                   const std::string& program, const std::string& title);
    ~WindowFrontEnd() override;
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    void frame(Time now) override;
    Pacing pace(Time now, Time next) override;
    void input(Time now) override;
    void show_error(const std::string& title, const std::string& text) override;
    std::string finish() override;

  private:
    struct Sdl;
    void read_events();
    void handle(const SDL_Event& e);
    void toggle_fullscreen();
    // Gives the window the largest whole multiple of the picture that fits its display's
    // usable area with the window's frame (when known), centred there.
    void fit_window_to_display();
    // Draws what changed since the last frame; false when nothing had.
    bool present();

    Machine& machine_;
    DisplayFrame& display_;
    std::unique_ptr<Sdl> sdl_;
    Pacer pacer_;
    HostKeys keys_;
    std::optional<std::int64_t> max_ms_;
    bool fullscreen_;
    // A full-screen start without --scale: on first leaving full screen the window takes
    // the largest whole-number size that fits the screen.
    bool fit_on_leaving_fullscreen_;
    bool needs_repaint_ = true;  // the window was uncovered, resized or shown
    bool quiet_ = false;         // the last wait ran to its end; nothing touched X since
    Time reached_ = 0;           // the wall clock has reached this virtual time
    Time next_frame_ = 0;        // the next retrace, once a frame was seen
    // Frames in a row that drew nothing while nothing sounded; from a second of them on
    // the picture counts as still (see PaceState::still).
    static constexpr int kStillAfterFrames = 60;
    int still_frames_ = 0;
    std::vector<int> swallowed_;  // host keys whose release is not passed on
};

}  // namespace pc::host
