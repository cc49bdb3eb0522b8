#include "host/window/letterbox.h"

#include <algorithm>
#include <cstdint>

namespace pc::host {

Rect letterbox(int drawable_w, int drawable_h, int picture_w, int picture_h) {
    if (drawable_w <= 0 || drawable_h <= 0 || picture_w <= 0 || picture_h <= 0) return {};
    const int scale = std::min(drawable_w / picture_w, drawable_h / picture_h);
    int w, h;
    if (scale >= 1) {
        w = picture_w * scale;
        h = picture_h * scale;
    } else if (static_cast<std::int64_t>(drawable_w) * picture_h <=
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

std::vector<Rect> letterbox_bars(int drawable_w, int drawable_h, const Rect& box) {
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
