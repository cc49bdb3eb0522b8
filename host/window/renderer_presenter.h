// The window drawn through SDL's renderer: the frame is a streaming texture (only the rows
// that changed are uploaded), scaled with nearest-neighbour pixels by the renderer.
#pragma once

#include <memory>

#include "host/window/presenter.h"
#include "host/window/sdl_handles.h"

namespace pc::host {

class RendererPresenter : public Presenter {
  public:
    // Draws with `renderer` (made for the window); nullptr when no texture can be made.
    static std::unique_ptr<RendererPresenter> open(SdlRenderer renderer);
    RendererPresenter(SdlRenderer renderer, SdlTexture texture)
        : renderer_(std::move(renderer)), texture_(std::move(texture)) {}

    void present(const DisplayFrame& frame, const FrameChanges& changes, bool repaint) override;
    std::string name() const override;

  private:
    SdlRenderer renderer_;  // destroyed after the texture
    SdlTexture texture_;
};

}  // namespace pc::host
