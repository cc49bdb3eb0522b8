// Which of SDL's video drivers the window front end accepts. Without any display
// (no DISPLAY, no WAYLAND_DISPLAY, no console SDL can draw on) SDL falls back to drivers
// that draw nowhere ("offscreen", "dummy", "evdev"), and the game would run unseen. Those
// are accepted only when the user asked for them by name through SDL_VIDEODRIVER (SDL
// takes a comma-separated list there); otherwise the window says that there is no display.
#pragma once

#include <string_view>

namespace pc::host {

// True when SDL's video driver `driver` draws nowhere a person can see.
bool is_off_screen_video_driver(std::string_view driver);

// True when the window may use `driver`: it shows the picture, or `requested` (the value
// of SDL_VIDEODRIVER, nullptr when unset) names it.
bool video_driver_acceptable(std::string_view driver, const char* requested);

}  // namespace pc::host
