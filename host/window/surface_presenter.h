// The window drawn on its own surface (SDL_GetWindowSurface), without SDL's renderer: the
// front end writes the scaled picture into the surface itself, only the parts that
// changed, and has just those rectangles put on the screen (SDL_UpdateWindowSurfaceRects).
// Whole-number scales are drawn by nearest neighbour (picture_scaler.h), the others with
// sharp scaling (sharp_scaler.h), whose changed rectangles take in the blended pixels
// around them. The border bars are drawn when the window was uncovered or resized or the
// border colour changed.
//
// A surface with 8 bits per colour in 32-bit pixels is written directly; any other format
// gets the picture drawn in a 32-bit copy first and converted band by band. The surface is
// fetched afresh at every present: a resize (or full-screen toggle) replaces it, and a new
// surface is painted whole. Its size is in pixels, so HiDPI displays get a sharp picture.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "host/window/picture_scaler.h"
#include "host/window/presenter.h"
#include "host/window/sharp_scaler.h"

namespace pc::host {

class SurfacePresenter : public Presenter {
  public:
    // Two changed parts are drawn and updated as one rectangle when that draws at most as
    // many unchanged pixels as this many whole rows.
    static constexpr int kMaxRowGap = 8;

    // nullptr (SDL_GetError says why) when the window has no surface to draw on.
    static std::unique_ptr<SurfacePresenter> open(SDL_Window* window, ScalingMode scaling);
    SurfacePresenter(SDL_Window* window, ScalingMode scaling)
        : window_(window), scaling_(scaling) {}

    void present(const DisplayFrame& frame, const FrameChanges& changes, bool repaint) override;
    std::string name() const override { return "surface"; }

  private:
    // Takes the surface's size and format; false when it cannot be drawn on.
    bool adopt(SDL_Surface* surface);

    SDL_Window* window_;
    ScalingMode scaling_;
    // The surface last drawn on (owned by the window), and how it is drawn on.
    SDL_Surface* surface_ = nullptr;
    int w_ = 0, h_ = 0;
    Uint32 format_ = SDL_PIXELFORMAT_UNKNOWN;
    PixelLayout layout_;
    bool direct_ = true;
    std::vector<std::uint32_t> staging_;  // the 32-bit copy when not direct
    std::vector<SDL_Rect> rects_;
    std::optional<SharpScaler> sharp_;  // for the last smoothly scaled box's size
};

}  // namespace pc::host
