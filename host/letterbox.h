// Where the 640x480 picture goes in a window's drawable area: the largest whole-number
// scale that fits, centred, the rest of the area in the border colour. A drawable smaller
// than the picture gets the largest picture of the same shape that fits instead.
#pragma once

namespace pc::host {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

Rect letterbox(int drawable_w, int drawable_h, int picture_w, int picture_h);

}  // namespace pc::host
