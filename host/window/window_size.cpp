/*
 * Takes the frame off the area and lets the tighter axis decide.
 */
#include "host/window/window_size.h"

#include <algorithm>

#include "host/core/display_frame.h"

namespace pc::host {

int largest_window_scale(int area_w, int area_h, const WindowBorders& borders) {
    const int w = area_w - borders.left - borders.right;
    const int h = area_h - borders.top - borders.bottom;
    // A borderless 1920x1080 area gives min(3, 2) = 2.
    return std::max(1, std::min(w / DisplayFrame::kWidth, h / DisplayFrame::kHeight));
}

}  // namespace pc::host
