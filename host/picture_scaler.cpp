#include "host/picture_scaler.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "host/display_frame.h"

namespace pc::host {

namespace {

constexpr int kW = DisplayFrame::kWidth;
constexpr int kH = DisplayFrame::kHeight;

// The first buffer row (from the box's top) whose nearest frame row is `frame_row` or
// later: row d shows frame row d * kH / box_h, rounded down.
int first_row_showing(int frame_row, int box_h) {
    return static_cast<int>((static_cast<std::int64_t>(frame_row) * box_h + kH - 1) / kH);
}

// One converted frame row spread over `w` pixels.
void widen(const std::uint32_t* line, std::uint32_t* out, int w) {
    if (w == kW) {
        std::memcpy(out, line, sizeof(std::uint32_t) * kW);
    } else if (w % kW == 0) {
        const int scale = w / kW;
        if (scale == 2) {
            for (int x = 0; x < kW; ++x) out[2 * x] = out[2 * x + 1] = line[x];
        } else {
            for (int x = 0; x < kW; ++x)
                std::fill_n(out + static_cast<std::ptrdiff_t>(x) * scale, scale, line[x]);
        }
    } else {
        for (int d = 0; d < w; ++d) out[d] = line[static_cast<std::int64_t>(d) * kW / w];
    }
}

}  // namespace

Rect band_rect(const Rect& box, RowBand band) {
    const int first = first_row_showing(band.first, box.h);
    const int end = first_row_showing(band.end(), box.h);
    return {box.x, box.y + first, box.w, end - first};
}

void draw_band(std::span<const std::uint32_t> frame, RowBand band, const Rect& box,
               const PixelBuffer& dst, const PixelLayout& layout) {
    if (frame.size() < static_cast<std::size_t>(kW) * kH)
        throw std::invalid_argument("draw_band: frame too small");
    if (box.x < 0 || box.y < 0 || box.w <= 0 || box.h <= 0 || box.x + box.w > dst.w ||
        box.y + box.h > dst.h)
        throw std::invalid_argument("draw_band: the picture does not fit the buffer");
    band.first = std::clamp(band.first, 0, kH);
    band.count = std::clamp(band.count, 0, kH - band.first);

    const bool same_layout = layout.colours_as_frame();
    std::array<std::uint32_t, kW> line;
    const Rect r = band_rect(box, band);
    int y = r.y;
    for (int row = band.first; row < band.end(); ++row) {
        // The buffer rows that show this frame row (none when the picture is shrunk).
        const int end = box.y + first_row_showing(row + 1, box.h);
        if (y >= end) continue;
        const std::uint32_t* src = frame.data() + static_cast<std::ptrdiff_t>(row) * kW;
        if (!same_layout) {
            for (int x = 0; x < kW; ++x) line[x] = layout.from_frame(src[x]);
            src = line.data();
        }
        std::uint32_t* first = dst.row(y) + box.x;
        widen(src, first, box.w);
        for (++y; y < end; ++y)
            std::memcpy(dst.row(y) + box.x, first, sizeof(std::uint32_t) * box.w);
    }
}

void fill_rect(const PixelBuffer& dst, const Rect& r, std::uint32_t pixel) {
    const int x0 = std::max(r.x, 0), x1 = std::min(r.x + r.w, dst.w);
    const int y0 = std::max(r.y, 0), y1 = std::min(r.y + r.h, dst.h);
    if (x0 >= x1) return;
    for (int y = y0; y < y1; ++y) std::fill(dst.row(y) + x0, dst.row(y) + x1, pixel);
}

}  // namespace pc::host
