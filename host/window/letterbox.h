// Where the 640x480 picture goes in a window's drawable area: the largest whole-number
// scale that fits, centred, the rest of the area in the border colour. A drawable smaller
// than the picture gets the largest picture of the same shape that fits instead.
#pragma once

#include <vector>

namespace pc::host {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

Rect letterbox(int drawable_w, int drawable_h, int picture_w, int picture_h);

// The parts of a drawable_w x drawable_h area outside `box` (which lies inside it): the
// bars above and below the box across the whole width, then the bars left and right of
// it; empty bars are left out.
std::vector<Rect> letterbox_bars(int drawable_w, int drawable_h, const Rect& box);

}  // namespace pc::host
