// The picture the emulated display shows, kept by the host: one VgaRenderer and one full
// 640x480 frame that the window presents and screenshots copy. Having one renderer matters:
// rendering clears the VGA's change marks, so a second renderer would hide changes from
// the first.
//
// The frame also remembers what changed since the window last took the changes: the rows
// whose pixels changed, in each the columns from its first to its last changed pixel, and
// whether the border colour did, so that the window copies and updates only those parts
// on the screen.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "host/core/changed_rows.h"
#include "platform/vga_renderer.h"

namespace pc::host {

struct FrameChanges {
    ChangedRows rows;
    bool border = false;
    bool any() const { return border || rows.any(); }
};

class DisplayFrame {
  public:
    static constexpr int kWidth = VgaRenderer::kWidth;
    static constexpr int kHeight = VgaRenderer::kHeight;

    DisplayFrame() : pixels_(VgaRenderer::kFramePixels) {}

    // Brings the frame up to date with what changed in the VGA; true when it changed.
    // Of the rows converted again (the rows the VGA marked, or every row after a change of
    // the colours) those whose pixels differ from before count as changed.
    bool update(Vga& vga);
    // Converts the whole picture afresh, whatever was rendered before; every row and the
    // border count as changed.
    void refresh(Vga& vga);
    // What changed (by update() or refresh()) since the previous call.
    FrameChanges take_changes();

    std::span<const std::uint32_t> pixels() const { return pixels_; }
    // The border colour as of the last update (same pixel format as the frame).
    std::uint32_t overscan_rgba() const { return renderer_.overscan_rgba(); }

  private:
    std::pair<int, int> take_changed_bytes(const Vga& vga, int y);
    void keep_planes(const Vga& vga);

    VgaRenderer renderer_;
    std::vector<std::uint32_t> pixels_;
    std::vector<std::uint32_t> before_;        // the frame as of the previous update
    std::vector<std::uint8_t> planes_before_;  // the planes' visible bytes, the same
    bool converted_ = false;                   // pixels_ holds a whole conversion
    FrameChanges changes_;
};

}  // namespace pc::host
