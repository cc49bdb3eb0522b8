// Puts the display frame in the window: the picture scaled to the window's area in pixels
// as the scaling mode says (by the largest whole number that fits, or sharply to the exact
// fit), centred, letterboxed in the border colour (letterbox.h). Two kinds
// (presenter_choice.h): SDL's renderer, or the window surface.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "host/core/display_frame.h"
#include "host/core/scaling_mode.h"
#include "host/window/presenter_choice.h"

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

// The presenter the environment asks for (presenter_choice.h): PC_PRESENTER, or
// "renderer" when SDL_RENDER_DRIVER names one; a bad value of PC_PRESENTER is reported
// on stderr and means automatic.
PresenterKind requested_presenter();

// For the automatic choice, before SDL's video starts in this process: whether SDL's
// accelerated renderer draws on a GPU here. It is tried in a child process of its own
// (child_process.h), so that a software rasterizer it starts (its threads, its memory)
// never exists in the program; no answer within a few seconds counts as no.
bool accelerated_renderer_on_gpu();

// Opens the presenter of `kind` in `window`: surface or renderer as asked (the other when
// that one cannot draw); automatic takes SDL's accelerated renderer when `gpu` (from
// accelerated_renderer_on_gpu), else the surface. Throws HostError when nothing can draw
// in the window. `scaling` is how the picture is scaled to the window.
std::unique_ptr<Presenter> open_presenter(SDL_Window* window, PresenterKind kind, bool gpu,
                                          ScalingMode scaling);

}  // namespace pc::host
