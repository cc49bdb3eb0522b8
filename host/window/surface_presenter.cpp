/*
 * Paints the frame into the window's own surface and puts the touched rectangles on the screen.
 * Each present first checks the surface against the one adopted last, then draws bars and changed
 * regions into a 32-bit target, which is either the surface or the staging copy. The rectangles
 * collected while drawing then steer both the conversion from staging and the screen update.
 */
#include "host/window/surface_presenter.h"

#include "host/window/sdl_library.h"

namespace pc::host {

namespace {

constexpr Uint32 kStagingFormat = SDL_PIXELFORMAT_RGBA32;  // the frame's own layout

SDL_Rect sdl_rect(const Rect& r) {
    return {r.x, r.y, r.w, r.h};
}

}  // namespace

std::unique_ptr<SurfacePresenter> SurfacePresenter::open(SDL_Window* window, ScalingMode scaling) {
    if (!sdl().SDL_GetWindowSurface(window)) return nullptr;
    return std::make_unique<SurfacePresenter>(window, scaling);
}

bool SurfacePresenter::adopt(SDL_Surface* surface) {
    surface_ = surface;
    w_ = surface->w;
    h_ = surface->h;
    format_ = surface->format->format;
    const SDL_PixelFormat& f = *surface->format;
    // A loss of 0 means a channel keeps all 8 bits. A 16-bit 5-6-5 surface has 2 bytes per pixel
    // and a red loss of 3, so it goes through staging.
    direct_ = f.BytesPerPixel == 4 && f.Rloss == 0 && f.Gloss == 0 && f.Bloss == 0;
    if (direct_) {
        layout_ = {f.Rshift, f.Gshift, f.Bshift, f.Amask};
        staging_.clear();
        staging_.shrink_to_fit();
    } else {
        layout_ = PixelLayout::frame();
        staging_.assign(static_cast<std::size_t>(w_) * h_, 0);
    }
    return w_ > 0 && h_ > 0;
}

void SurfacePresenter::present(const DisplayFrame& frame, const FrameChanges& changes,
                               bool repaint) {
    SDL_Surface* surface = sdl().SDL_GetWindowSurface(window_);
    if (!surface) {
        surface_ = nullptr;  // paint the next one whole
        return;
    }
    // Size and format are compared as well as the pointer, since a new surface can reuse the old
    // one's address. This comes before the early return below, so a replaced surface is painted
    // even when the frame has not changed.
    if (surface != surface_ || surface->w != w_ || surface->h != h_ ||
        surface->format->format != format_) {
        repaint = true;
        if (!adopt(surface)) {
            // adopt() has already stored this surface, so it is forgotten here to make the next
            // present adopt again.
            surface_ = nullptr;
            return;
        }
    }
    if (!repaint && !changes.any()) return;

    const PictureFit fit =
        fit_picture(w_, h_, DisplayFrame::kWidth, DisplayFrame::kHeight, scaling_);
    const Rect& box = fit.box;
    // Whether sharp_ holds a scaler also selects the drawing path below. Its tables depend only on
    // the box's size, so they are kept until that changes.
    if (!fit.smooth)
        sharp_.reset();
    else if (!sharp_ || sharp_->width() != box.w || sharp_->height() != box.h)
        sharp_.emplace(box.w, box.h);
    const bool bars = repaint || changes.border;
    std::vector<ChangedRegion> regions;
    if (repaint)
        regions.push_back({{0, DisplayFrame::kHeight}, 0, DisplayFrame::kWidth});
    else
        regions = changes.rows.regions(kMaxRowGap * DisplayFrame::kWidth);

    rects_.clear();
    if (SDL_MUSTLOCK(surface) && sdl().SDL_LockSurface(surface) != 0) return;
    const PixelBuffer target =
        direct_
            ? PixelBuffer{surface->pixels, surface->pitch, w_, h_}
            : PixelBuffer{staging_.data(), w_ * static_cast<int>(sizeof(std::uint32_t)), w_, h_};
    if (bars) {
        const std::uint32_t border = layout_.from_frame(frame.overscan_rgba());
        for (const Rect& bar : letterbox_bars(w_, h_, box)) {
            fill_rect(target, bar, border);
            rects_.push_back(sdl_rect(bar));
        }
    }
    for (const ChangedRegion& region : regions) {
        const Rect r = sharp_ ? sharp_->region_rect(box, region) : region_rect(box, region);
        if (r.h <= 0 || r.w <= 0) continue;
        if (sharp_)
            sharp_->draw_region(frame.pixels(), region, box, target, layout_);
        else
            draw_region(frame.pixels(), region, box, target, layout_);
        rects_.push_back(sdl_rect(r));
    }
    if (!direct_) {
        const int bytes = SDL_BYTESPERPIXEL(format_);
        // Staging and surface share pixel coordinates but not pixel size: at x = 10 a 2-byte
        // surface is 20 bytes in, while the staging pointer advances by whole 32-bit pixels.
        for (const SDL_Rect& r : rects_) {
            auto* to = static_cast<std::uint8_t*>(surface->pixels) +
                       static_cast<std::ptrdiff_t>(r.y) * surface->pitch +
                       static_cast<std::ptrdiff_t>(r.x) * bytes;
            sdl().SDL_ConvertPixels(r.w, r.h, kStagingFormat, target.row(r.y) + r.x, target.pitch,
                                    format_, to, surface->pitch);
        }
    }
    // Unlocked before the update, because SDL must not be asked to show a surface that is still
    // locked.
    if (SDL_MUSTLOCK(surface)) sdl().SDL_UnlockSurface(surface);
    if (repaint) {
        sdl().SDL_UpdateWindowSurface(window_);
    } else if (!rects_.empty()) {
        sdl().SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
    }
}

}  // namespace pc::host
