#include "host/display_frame.h"

#include <algorithm>

namespace pc::host {

bool DisplayFrame::update(Vga& vga) {
    if (!converted_) {
        renderer_.invalidate();
        renderer_.render(vga, pixels_);
        converted_ = true;
        changes_.rows.set_all();
        changes_.border = true;
        return true;
    }
    // New colours may repaint any row, so the rows are compared with a copy; without them
    // the rows the VGA marked are exactly the ones converted.
    const bool colours = vga.palette_changed();
    ChangedRows marked;
    if (colours)
        before_ = pixels_;
    else if (vga.any_row_dirty())
        for (int y = 0; y < kHeight; ++y)
            if (vga.row_dirty(y)) marked.set(y);
    const std::uint32_t border_before = renderer_.overscan_rgba();

    if (!renderer_.render(vga, pixels_)) return false;

    if (colours) {
        for (int y = 0; y < kHeight; ++y) {
            const auto row = static_cast<std::ptrdiff_t>(y) * kWidth;
            if (!std::equal(pixels_.begin() + row, pixels_.begin() + row + kWidth,
                            before_.begin() + row))
                changes_.rows.set(y);
        }
    } else {
        changes_.rows |= marked;
    }
    if (renderer_.overscan_rgba() != border_before) changes_.border = true;
    return true;
}

void DisplayFrame::refresh(Vga& vga) {
    converted_ = false;
    update(vga);
}

FrameChanges DisplayFrame::take_changes() {
    FrameChanges taken = changes_;
    changes_ = {};
    return taken;
}

}  // namespace pc::host
