// The window drawn through SDL's renderer: the frame is a streaming texture (only the rows
// that changed are uploaded). At a whole-number scale the renderer scales it with
// nearest-neighbour pixels. Sharp scaling (letterbox.h) draws it by nearest neighbour into
// a texture of the next whole multiple above the box, which the renderer then shrinks to
// the box with linear filtering: each source pixel's edge is mixed over at most one pixel
// of the box.
#pragma once

#include <memory>

#include "host/window/presenter.h"
#include "host/window/sdl_handles.h"

namespace pc::host {

class RendererPresenter : public Presenter {
  public:
    // Draws with `renderer` (made for the window); nullptr when no texture can be made.
    static std::unique_ptr<RendererPresenter> open(SdlRenderer renderer, ScalingMode scaling);
    RendererPresenter(SdlRenderer renderer, SdlTexture texture, ScalingMode scaling);

    void present(const DisplayFrame& frame, const FrameChanges& changes, bool repaint) override;
    std::string name() const override;

    // The whole multiple of the frame that a box of box_w x box_h is shrunk from (the
    // next one above its scale, 1 for a box smaller than the frame), at most `max_side`
    // pixels wide and high (0: no limit).
    static int prescale_for(int box_w, int box_h, int max_side);

  private:
    // The texture of the frame enlarged `scale` times, made when missing or of another
    // scale; nullptr when the renderer cannot draw into a texture.
    SDL_Texture* prescaled(int scale);

    SdlRenderer renderer_;  // destroyed after the textures
    SdlTexture texture_;
    ScalingMode scaling_;
    int max_texture_side_ = 0;  // the renderer's largest texture (0: no limit known)
    SdlTexture prescaled_;
    int prescaled_scale_ = 0;
    bool targets_fail_ = false;  // the renderer cannot make a texture to draw into
};

}  // namespace pc::host
