#include "host/window/renderer_presenter.h"

#include <cstring>

#include "host/window/letterbox.h"
#include "host/window/sdl_library.h"

namespace pc::host {

std::unique_ptr<RendererPresenter> RendererPresenter::open(SdlRenderer renderer) {
    SdlTexture texture(sdl().SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGBA32,
                                               SDL_TEXTUREACCESS_STREAMING, DisplayFrame::kWidth,
                                               DisplayFrame::kHeight));
    if (!texture) return nullptr;
    sdl().SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeNearest);
    return std::make_unique<RendererPresenter>(std::move(renderer), std::move(texture));
}

std::string RendererPresenter::name() const {
    SDL_RendererInfo info;
    if (sdl().SDL_GetRendererInfo(renderer_.get(), &info) != 0) return "renderer";
    return std::string("renderer ") + info.name;
}

void RendererPresenter::present(const DisplayFrame& frame, const FrameChanges& changes,
                                bool repaint) {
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
    const Rect box = letterbox(w, h, DisplayFrame::kWidth, DisplayFrame::kHeight);
    std::uint8_t border[4];
    const std::uint32_t overscan = frame.overscan_rgba();
    std::memcpy(border, &overscan, sizeof border);
    SDL_Renderer* r = renderer_.get();
    sdl().SDL_SetRenderDrawColor(r, border[0], border[1], border[2], 255);
    sdl().SDL_RenderClear(r);
    const SDL_Rect dst{box.x, box.y, box.w, box.h};
    sdl().SDL_RenderCopy(r, texture_.get(), nullptr, &dst);
    sdl().SDL_RenderPresent(r);
}

}  // namespace pc::host
