#include "host/picture_scaler.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "host/display_frame.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define PC_PICTURE_SCALER_STREAM 1
#endif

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

#ifdef PC_PICTURE_SCALER_STREAM

// widen() for whole scales 1 and 2, writing past the caches: the buffer is read next by
// another process (the display server), and writes that go around the caches neither
// fetch its lines first nor push the caches' own data out. Pixels up to the first 16-byte
// boundary and after the last one are written as usual.
bool widen_streaming(const std::uint32_t* line, std::uint32_t* out, int w) {
    const int scale = w / kW;
    if (w % kW != 0 || scale > 2) return false;
    const auto misalign = reinterpret_cast<std::uintptr_t>(out) % 16;
    if (misalign % sizeof(std::uint32_t) != 0) return false;
    const int head = static_cast<int>((16 - misalign) % 16 / sizeof(std::uint32_t));
    // Output pixel d shows line[d / scale].
    int d = 0;
    for (; d < head; ++d) out[d] = line[d / scale];
    if (scale == 1) {
        for (; d + 4 <= w; d += 4)
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + d),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + d)));
    } else if (d % 2 == 0) {
        for (; d + 8 <= w; d += 8) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + d / 2));
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + d), _mm_unpacklo_epi32(four, four));
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + d + 4),
                             _mm_unpackhi_epi32(four, four));
        }
    } else {
        // Starts on the second copy of a pixel: each group of four is pixels
        // (k, k + 1, k + 1, k + 2) of the line.
        for (; d + 4 <= w; d += 4) {
            const std::uint32_t* p = line + d / 2;
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + d),
                             _mm_setr_epi32(static_cast<int>(p[0]), static_cast<int>(p[1]),
                                            static_cast<int>(p[1]), static_cast<int>(p[2])));
        }
    }
    for (; d < w; ++d) out[d] = line[d / scale];
    return true;
}

#endif

// Spreads one converted frame row over the buffer rows first .. end - 1.
void draw_rows(const std::uint32_t* line, const PixelBuffer& dst, int x, int w, int first,
               int end) {
#ifdef PC_PICTURE_SCALER_STREAM
    bool streamed = true;
    for (int y = first; y < end && streamed; ++y)
        streamed = widen_streaming(line, dst.row(y) + x, w);
    if (streamed) return;
#endif
    std::uint32_t* row = dst.row(first) + x;
    widen(line, row, w);
    for (int y = first + 1; y < end; ++y)
        std::memcpy(dst.row(y) + x, row, sizeof(std::uint32_t) * w);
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
        draw_rows(src, dst, box.x, box.w, y, end);
        y = end;
    }
#ifdef PC_PICTURE_SCALER_STREAM
    _mm_sfence();  // the streamed pixels are in memory before the buffer is handed on
#endif
}

void fill_rect(const PixelBuffer& dst, const Rect& r, std::uint32_t pixel) {
    const int x0 = std::max(r.x, 0), x1 = std::min(r.x + r.w, dst.w);
    const int y0 = std::max(r.y, 0), y1 = std::min(r.y + r.h, dst.h);
    if (x0 >= x1) return;
    for (int y = y0; y < y1; ++y) std::fill(dst.row(y) + x0, dst.row(y) + x1, pixel);
}

}  // namespace pc::host
