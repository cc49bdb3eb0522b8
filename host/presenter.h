// Puts the display frame in the window: the picture scaled by the largest whole number
// that fits the window's area in pixels, centred, letterboxed in the border colour
// (letterbox.h). Two kinds (presenter_choice.h): SDL's renderer, or the window surface.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "host/display_frame.h"

namespace pc::host {

class Presenter {
  public:
    virtual ~Presenter() = default;
    // Shows `changes` of `frame` (what changed since the previous call), or all of the
    // window afresh when `repaint` (it was uncovered, resized or newly shown).
    virtual void present(const DisplayFrame& frame, const FrameChanges& changes, bool repaint) = 0;
    // "surface" or "renderer NAME" (SDL's name of the renderer), for messages.
    virtual std::string name() const = 0;
};

// Chooses how to draw in `window` (presenter_choice.h). Throws HostError when nothing can
// draw in it.
std::unique_ptr<Presenter> open_presenter(SDL_Window* window);

}  // namespace pc::host
