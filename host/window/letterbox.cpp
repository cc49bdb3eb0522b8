/*
 * Works out, in whole pixels, where a picture lies in a drawable and which bars remain around it.
 * fit_picture() tries the whole-number box first and turns to the exact fit when the mode asks for
 * it or too much would stay empty. A size of zero or less gives an empty box.
 */
#include "host/window/letterbox.h"

#include <algorithm>
#include <cstdint>

namespace pc::host {

Rect exact_fit(int drawable_w, int drawable_h, int picture_w, int picture_h) {
    if (drawable_w <= 0 || drawable_h <= 0 || picture_w <= 0 || picture_h <= 0) return {};
    int w, h;
    // Compares drawable_w / picture_w with drawable_h / picture_h by cross-multiplying, in 64 bits
    // against overflow. For 640x480 in 1920x1080, 921600 > 691200, so the height is the limit and
    // the box is 1440x1080 at x = 240.
    if (static_cast<std::int64_t>(drawable_w) * picture_h <=
        static_cast<std::int64_t>(drawable_h) * picture_w) {
        w = drawable_w;  // width is the limit
        h = std::max(
            1, static_cast<int>(static_cast<std::int64_t>(drawable_w) * picture_h / picture_w));
    } else {
        h = drawable_h;
        w = std::max(
            1, static_cast<int>(static_cast<std::int64_t>(drawable_h) * picture_w / picture_h));
    }
    return {(drawable_w - w) / 2, (drawable_h - h) / 2, w, h};
}

Rect letterbox(int drawable_w, int drawable_h, int picture_w, int picture_h) {
    if (drawable_w <= 0 || drawable_h <= 0 || picture_w <= 0 || picture_h <= 0) return {};
    const int scale = std::min(drawable_w / picture_w, drawable_h / picture_h);
    // The scale is 0 when either side is smaller than the picture.
    if (scale < 1) return exact_fit(drawable_w, drawable_h, picture_w, picture_h);
    const int w = picture_w * scale, h = picture_h * scale;
    return {(drawable_w - w) / 2, (drawable_h - h) / 2, w, h};
}

bool whole_scale_leaves_too_much_empty(int drawable_w, int drawable_h, const Rect& box) {
    const std::int64_t area = static_cast<std::int64_t>(drawable_w) * drawable_h;
    const std::int64_t empty = area - static_cast<std::int64_t>(box.w) * box.h;
    // Exactly a fifth is not yet too much. A 1280x960 box in 1920x1080 leaves 844800 of 2073600
    // pixels empty, about 41%, so this is true.
    return empty * 5 > area;
}

PictureFit fit_picture(int drawable_w, int drawable_h, int picture_w, int picture_h,
                       ScalingMode mode) {
    const Rect whole = letterbox(drawable_w, drawable_h, picture_w, picture_h);
    if (mode == ScalingMode::integer ||
        (mode == ScalingMode::automatic &&
         !whole_scale_leaves_too_much_empty(drawable_w, drawable_h, whole)))
        return {whole, false};
    const Rect box = exact_fit(drawable_w, drawable_h, picture_w, picture_h);
    // An exact fit that is a whole multiple anyway is drawn by nearest neighbour: sharp
    // scaling would give the same pixels.
    const bool whole_multiple =
        box.w % picture_w == 0 && box.h % picture_h == 0 && box.w / picture_w == box.h / picture_h;
    return {box, !whole_multiple};
}

std::vector<Rect> letterbox_bars(int drawable_w, int drawable_h, const Rect& box) {
    // The side bars span just the box's height, so no two bars overlap. An empty box at 0,0 makes
    // the second bar the whole area.
    const Rect bars[] = {
        {0, 0, drawable_w, box.y},
        {0, box.y + box.h, drawable_w, drawable_h - box.y - box.h},
        {0, box.y, box.x, box.h},
        {box.x + box.w, box.y, drawable_w - box.x - box.w, box.h},
    };
    std::vector<Rect> out;
    for (const Rect& r : bars)
        if (r.w > 0 && r.h > 0) out.push_back(r);
    return out;
}

}  // namespace pc::host
