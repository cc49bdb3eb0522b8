// Where the 640x480 picture goes in a window's drawable area, centred, the rest of the area
// in the border colour:
// - whole-number scaling: the largest whole-number scale that fits (a drawable smaller
//   than the picture gets the largest picture of the same shape that fits instead);
// - sharp scaling: the largest picture of the picture's shape (4:3 within a pixel), drawn
//   as a whole-number enlargement by nearest neighbour that is then smoothed to the exact
//   size, so that only one output pixel at each source pixel's edge is a blend;
// - automatic: whole numbers unless they leave more than a fifth of the area empty.
#pragma once

#include <vector>

#include "host/core/scaling_mode.h"

namespace pc::host {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

// The largest whole-number scale that fits, centred.
Rect letterbox(int drawable_w, int drawable_h, int picture_w, int picture_h);

// The largest box of the picture's shape that fits (its height or width rounded down),
// centred.
Rect exact_fit(int drawable_w, int drawable_h, int picture_w, int picture_h);

// The picture's place for a scaling mode, and whether it is drawn smoothly (sharp scaling:
// the box is not a whole multiple of the picture) or by nearest neighbour.
struct PictureFit {
    Rect box;
    bool smooth = false;
    bool operator==(const PictureFit&) const = default;
};
PictureFit fit_picture(int drawable_w, int drawable_h, int picture_w, int picture_h,
                       ScalingMode mode);

// True when a whole-number box leaves more than a fifth of the drawable empty: where
// automatic scaling turns sharp.
bool whole_scale_leaves_too_much_empty(int drawable_w, int drawable_h, const Rect& box);

// The parts of a drawable_w x drawable_h area outside `box` (which lies inside it): the
// bars above and below the box across the whole width, then the bars left and right of
// it; empty bars are left out.
std::vector<Rect> letterbox_bars(int drawable_w, int drawable_h, const Rect& box);

}  // namespace pc::host
