/*
 * Keeps the frame in a streaming texture and draws it into the window, directly or by way of an
 * enlarged copy when the fit is smooth. Uploads cover only changed rows and build on what the
 * texture already holds, while the window itself is drawn whole each time. The enlarged copy is
 * made on demand, kept until another scale is needed, and given up for good once its texture
 * cannot be created.
 */
#include "host/window/renderer_presenter.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "host/window/letterbox.h"
#include "host/window/sdl_library.h"

namespace pc::host {

// Takes the renderer over even when it fails: with a null result the renderer is gone too, and the
// caller has to make another to try again.
std::unique_ptr<RendererPresenter> RendererPresenter::open(SdlRenderer renderer,
                                                           ScalingMode scaling) {
    SdlTexture texture(sdl().SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGBA32,
                                               SDL_TEXTUREACCESS_STREAMING, DisplayFrame::kWidth,
                                               DisplayFrame::kHeight));
    if (!texture) return nullptr;
    sdl().SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeNearest);
    // Copies overwrite what is below, whatever the alpha of the pixels.
    sdl().SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
    return std::make_unique<RendererPresenter>(std::move(renderer), std::move(texture), scaling);
}

RendererPresenter::RendererPresenter(SdlRenderer renderer, SdlTexture texture, ScalingMode scaling)
    : renderer_(std::move(renderer)), texture_(std::move(texture)), scaling_(scaling) {
    SDL_RendererInfo info{};
    sdl().SDL_GetRendererInfo(renderer_.get(), &info);
    // A side of 0 means no known limit; the zeroed `info` gives the same when the query fails.
    max_texture_side_ = std::min(info.max_texture_width > 0 ? info.max_texture_width : 0,
                                 info.max_texture_height > 0 ? info.max_texture_height : 0);
}

std::string RendererPresenter::name() const {
    SDL_RendererInfo info;
    if (sdl().SDL_GetRendererInfo(renderer_.get(), &info) != 0) return "renderer";
    return std::string("renderer ") + info.name;
}

// Rounds up, so that the enlarged picture is then shrunk to the box, not stretched. A 1000x750 box
// gives (1000 + 639) / 640 = 2 and (750 + 479) / 480 = 2, a 1280x960 texture. A limit of 2048
// allows at most min(3, 4) = 3; the scale never falls below 1, even if the limit is smaller than
// the frame.
int RendererPresenter::prescale_for(int box_w, int box_h, int max_side) {
    const int by_w = (box_w + DisplayFrame::kWidth - 1) / DisplayFrame::kWidth;
    const int by_h = (box_h + DisplayFrame::kHeight - 1) / DisplayFrame::kHeight;
    int scale = std::max({by_w, by_h, 1});
    if (max_side > 0)
        scale = std::min(scale, std::max(1, std::min(max_side / DisplayFrame::kWidth,
                                                     max_side / DisplayFrame::kHeight)));
    return scale;
}

SDL_Texture* RendererPresenter::prescaled(int scale) {
    if (targets_fail_) return nullptr;
    if (prescaled_ && prescaled_scale_ == scale) return prescaled_.get();
    // Released first, so that the old and new textures never take up memory together.
    prescaled_.reset();
    prescaled_.reset(sdl().SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_TARGET, DisplayFrame::kWidth * scale,
                                             DisplayFrame::kHeight * scale));
    if (!prescaled_) {
        targets_fail_ = true;
        return nullptr;
    }
    // The enlarging copy reads the nearest-mode frame texture and keeps pixels sharp; this mode
    // serves the second copy, to the box, and softens only the edges between them.
    sdl().SDL_SetTextureScaleMode(prescaled_.get(), SDL_ScaleModeLinear);
    sdl().SDL_SetTextureBlendMode(prescaled_.get(), SDL_BLENDMODE_NONE);
    prescaled_scale_ = scale;
    return prescaled_.get();
}

void RendererPresenter::present(const DisplayFrame& frame, const FrameChanges& changes,
                                bool repaint) {
    // The texture must follow the frame through every call: a repaint without changed rows uploads
    // nothing and draws what earlier calls left there.
    const std::vector<RowBand> bands = changes.rows.bands(DisplayFrame::kHeight);
    if (!bands.empty()) {
        // One upload of all rows from the first changed to the last.
        const RowBand& b = bands.front();
        const SDL_Rect rows{0, b.first, DisplayFrame::kWidth, b.count};
        sdl().SDL_UpdateTexture(
            texture_.get(), &rows,
            frame.pixels().data() + static_cast<std::size_t>(b.first) * DisplayFrame::kWidth,
            DisplayFrame::kWidth * static_cast<int>(sizeof(std::uint32_t)));
    }
    if (!repaint && !changes.any()) return;

    int w = 0, h = 0;
    sdl().SDL_GetRendererOutputSize(renderer_.get(), &w, &h);  // in pixels, also on HiDPI displays
    const PictureFit fit = fit_picture(w, h, DisplayFrame::kWidth, DisplayFrame::kHeight, scaling_);
    SDL_Renderer* r = renderer_.get();
    // Stays the plain texture if the enlarged copy cannot be made; the picture then still fills
    // the box, scaled by nearest neighbour.
    SDL_Texture* picture = texture_.get();
    if (fit.smooth) {
        // The whole texture is drawn afresh: a renderer may lose what a target texture
        // held (SDL_RENDER_TARGETS_RESET), and the copy is the GPU's work.
        if (SDL_Texture* big = prescaled(prescale_for(fit.box.w, fit.box.h, max_texture_side_));
            big && sdl().SDL_SetRenderTarget(r, big) == 0) {
            sdl().SDL_RenderCopy(r, texture_.get(), nullptr, nullptr);
            // Back to the window, or the clear and the final copy below would land in the enlarged
            // texture.
            sdl().SDL_SetRenderTarget(r, nullptr);
            picture = big;
        }
    }
    std::uint8_t border[4];
    const std::uint32_t overscan = frame.overscan_rgba();
    // Copied as bytes, so that red, green and blue come out in memory order on any machine.
    std::memcpy(border, &overscan, sizeof border);
    sdl().SDL_SetRenderDrawColor(r, border[0], border[1], border[2], 255);
    // SDL does not keep the back buffer's content after a present, so border and picture are both
    // drawn again even for one changed row.
    sdl().SDL_RenderClear(r);
    const SDL_Rect dst{fit.box.x, fit.box.y, fit.box.w, fit.box.h};
    sdl().SDL_RenderCopy(r, picture, nullptr, &dst);
    sdl().SDL_RenderPresent(r);
}

}  // namespace pc::host
