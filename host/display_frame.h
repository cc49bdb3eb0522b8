// The picture the emulated display shows, kept by the host: one VgaRenderer and one full
// 640x480 frame that the window presents and screenshots copy. Having one renderer matters:
// rendering clears the VGA's change marks, so a second renderer would hide changes from
// the first.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/vga_renderer.h"

namespace pc::host {

class DisplayFrame {
  public:
    static constexpr int kWidth = VgaRenderer::kWidth;
    static constexpr int kHeight = VgaRenderer::kHeight;

    DisplayFrame() : pixels_(VgaRenderer::kFramePixels) {}

    // Brings the frame up to date with what changed in the VGA; true when it changed.
    bool update(Vga& vga) {
        const bool changed = renderer_.render(vga, pixels_);
        if (changed) unpresented_ = true;
        return changed;
    }
    // Converts the whole picture afresh, whatever was rendered before.
    void refresh(Vga& vga) {
        renderer_.invalidate();
        update(vga);
    }
    // True once after the frame changed (by update() or refresh()) and was not shown yet.
    bool take_unpresented() {
        const bool was = unpresented_;
        unpresented_ = false;
        return was;
    }

    std::span<const std::uint32_t> pixels() const { return pixels_; }
    // The border colour as of the last update (same pixel format as the frame).
    std::uint32_t overscan_rgba() const { return renderer_.overscan_rgba(); }

  private:
    VgaRenderer renderer_;
    std::vector<std::uint32_t> pixels_;
    bool unpresented_ = true;
};

}  // namespace pc::host
