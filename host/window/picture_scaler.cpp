#include "host/window/picture_scaler.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string>

#include "host/core/display_frame.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define PC_PICTURE_SCALER_STREAM 1
#endif

namespace pc::host {

namespace {

constexpr int kW = DisplayFrame::kWidth;
constexpr int kH = DisplayFrame::kHeight;

// The first buffer row (from the box's top) whose nearest frame row is `frame_row` or
// later: row d shows frame row d * kH / box_h, rounded down. The same for columns.
int first_row_showing(int frame_row, int box_h) {
    return static_cast<int>((static_cast<std::int64_t>(frame_row) * box_h + kH - 1) / kH);
}
int first_column_showing(int frame_column, int box_w) {
    return static_cast<int>((static_cast<std::int64_t>(frame_column) * box_w + kW - 1) / kW);
}

// Buffer columns d0 .. d1 - 1 of a box `box_w` wide, from one converted frame row: out[d]
// shows line[d * kW / box_w].
void widen(const std::uint32_t* line, std::uint32_t* out, int d0, int d1, int box_w) {
    if (box_w == kW) {
        std::memcpy(out + d0, line + d0, sizeof(std::uint32_t) * static_cast<std::size_t>(d1 - d0));
    } else if (box_w % kW == 0) {
        const int scale = box_w / kW;
        for (int d = d0; d < d1; ++d) out[d] = line[d / scale];
    } else {
        for (int d = d0; d < d1; ++d) out[d] = line[static_cast<std::int64_t>(d) * kW / box_w];
    }
}

#ifdef PC_PICTURE_SCALER_STREAM

// widen() for whole scales 1 and 2, writing past the caches: the buffer is read next by
// another process (the display server), and writes that go around the caches neither
// fetch its lines first nor push the caches' own data out. Pixels up to the first 16-byte
// boundary and after the last one are written as usual.
bool widen_streaming(const std::uint32_t* line, std::uint32_t* out, int d0, int d1, int box_w) {
    const int scale = box_w / kW;
    if (box_w % kW != 0 || scale > 2) return false;
    const auto misalign = reinterpret_cast<std::uintptr_t>(out + d0) % 16;
    if (misalign % sizeof(std::uint32_t) != 0) return false;
    const int head = static_cast<int>((16 - misalign) % 16 / sizeof(std::uint32_t));
    int d = d0;
    for (; d < std::min(d0 + head, d1); ++d) out[d] = line[d / scale];
    if (scale == 1) {
        for (; d + 4 <= d1; d += 4)
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + d),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + d)));
    } else if (d % 2 == 0) {
        for (; d + 8 <= d1; d += 8) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + d / 2));
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + d), _mm_unpacklo_epi32(four, four));
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + d + 4),
                             _mm_unpackhi_epi32(four, four));
        }
    } else {
        // Starts on the second copy of a pixel: each group of four is pixels
        // (k, k + 1, k + 1, k + 2) of the line.
        for (; d + 4 <= d1; d += 4) {
            const std::uint32_t* p = line + d / 2;
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + d),
                             _mm_setr_epi32(static_cast<int>(p[0]), static_cast<int>(p[1]),
                                            static_cast<int>(p[1]), static_cast<int>(p[2])));
        }
    }
    for (; d < d1; ++d) out[d] = line[d / scale];
    return true;
}

#endif

// Spreads one converted frame row over columns d0 .. d1 - 1 of the buffer rows first ..
// end - 1 (from the box's left edge x).
void draw_rows(const std::uint32_t* line, const PixelBuffer& dst, int x, int box_w, int d0, int d1,
               int first, int end) {
#ifdef PC_PICTURE_SCALER_STREAM
    bool streamed = true;
    for (int y = first; y < end && streamed; ++y)
        streamed = widen_streaming(line, dst.row(y) + x, d0, d1, box_w);
    if (streamed) return;
#endif
    for (int y = first; y < end; ++y) widen(line, dst.row(y) + x, d0, d1, box_w);
}

ChangedRegion clamped(ChangedRegion region) {
    region.rows.first = std::clamp(region.rows.first, 0, kH);
    region.rows.count = std::clamp(region.rows.count, 0, kH - region.rows.first);
    region.first_column = std::clamp(region.first_column, 0, kW);
    region.end_column = std::clamp(region.end_column, region.first_column, kW);
    return region;
}

}  // namespace

Rect band_rect(const Rect& box, RowBand band) {
    return region_rect(box, {band, 0, kW});
}

Rect region_rect(const Rect& box, const ChangedRegion& region) {
    const int first = first_row_showing(region.rows.first, box.h);
    const int end = first_row_showing(region.rows.end(), box.h);
    const int left = first_column_showing(region.first_column, box.w);
    const int right = first_column_showing(region.end_column, box.w);
    return {box.x + left, box.y + first, right - left, end - first};
}

void draw_band(std::span<const std::uint32_t> frame, RowBand band, const Rect& box,
               const PixelBuffer& dst, const PixelLayout& layout) {
    draw_region(frame, {band, 0, kW}, box, dst, layout);
}

void draw_region(std::span<const std::uint32_t> frame, ChangedRegion region, const Rect& box,
                 const PixelBuffer& dst, const PixelLayout& layout) {
    check_frame_size(frame, "draw_band");
    check_box_in_buffer(box, dst, "draw_band");
    region = clamped(region);

    const bool same_layout = layout.colours_as_frame();
    std::array<std::uint32_t, kW> line;
    const Rect r = region_rect(box, region);
    if (r.w <= 0) return;
    const int d0 = r.x - box.x, d1 = d0 + r.w;
    int y = r.y;
    for (int row = region.rows.first; row < region.rows.end(); ++row) {
        // The buffer rows that show this frame row (none when the picture is shrunk).
        const int end = box.y + first_row_showing(row + 1, box.h);
        if (y >= end) continue;
        const std::uint32_t* src = frame.data() + static_cast<std::ptrdiff_t>(row) * kW;
        if (!same_layout) {
            for (int x = region.first_column; x < region.end_column; ++x)
                line[x] = layout.from_frame(src[x]);
            src = line.data();
        }
        draw_rows(src, dst, box.x, box.w, d0, d1, y, end);
        y = end;
    }
#ifdef PC_PICTURE_SCALER_STREAM
    _mm_sfence();  // the streamed pixels are in memory before the buffer is handed on
#endif
}

void check_frame_size(std::span<const std::uint32_t> frame, const char* who) {
    if (frame.size() < static_cast<std::size_t>(kW) * kH)
        throw std::invalid_argument(std::string(who) + ": frame too small");
}

void check_box_in_buffer(const Rect& box, const PixelBuffer& dst, const char* who) {
    if (box.x < 0 || box.y < 0 || box.w <= 0 || box.h <= 0 || box.x + box.w > dst.w ||
        box.y + box.h > dst.h)
        throw std::invalid_argument(std::string(who) + ": the picture does not fit the buffer");
}

void fill_rect(const PixelBuffer& dst, const Rect& r, std::uint32_t pixel) {
    const int x0 = std::max(r.x, 0), x1 = std::min(r.x + r.w, dst.w);
    const int y0 = std::max(r.y, 0), y1 = std::min(r.y + r.h, dst.h);
    if (x0 >= x1) return;
    for (int y = y0; y < y1; ++y) std::fill(dst.row(y) + x0, dst.row(y) + x1, pixel);
}

}  // namespace pc::host
