#include "host/window/sharp_scaler.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "host/core/display_frame.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define PC_SHARP_SCALER_SSE2 1
#endif

namespace pc::host {

namespace {

constexpr int kW = DisplayFrame::kWidth;
constexpr int kH = DisplayFrame::kHeight;

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return q * b > a ? q - 1 : q;
}

// The first output pixel that reads a source pixel at or after `source` (the last tap's
// source when it mixes), and the first whose own source pixel is at or after `end`.
int first_reading(const std::vector<SharpTap>& taps, int source) {
    const auto it = std::partition_point(taps.begin(), taps.end(), [&](const SharpTap& t) {
        return t.first + (t.weight > 0 ? 1 : 0) < source;
    });
    return static_cast<int>(it - taps.begin());
}
int first_after(const std::vector<SharpTap>& taps, int end) {
    const auto it = std::partition_point(taps.begin(), taps.end(),
                                         [&](const SharpTap& t) { return t.first < end; });
    return static_cast<int>(it - taps.begin());
}

#ifdef PC_SHARP_SCALER_SSE2
// (a * (256 - w) + b * w) / 256, rounded, for eight 16-bit channels of at most 255: the
// sum is at most 255 * 256, so neither the products nor the sum overflow.
__m128i mix_channels(__m128i a, __m128i b, __m128i w) {
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(_mm_set1_epi16(256), w)),
                                      _mm_mullo_epi16(b, w));
    return _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(128)), 8);
}
#endif

// out[d] = the mix of a[d] and b[d] with weight w of 256 for b, for d0 .. d1 - 1.
void mix_lines(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t w, std::uint32_t* out,
               int d0, int d1) {
    int d = d0;
#ifdef PC_SHARP_SCALER_SSE2
    const __m128i zero = _mm_setzero_si128();
    const __m128i weight = _mm_set1_epi16(static_cast<short>(w));
    for (; d + 4 <= d1; d += 4) {
        const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + d));
        const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + d));
        const __m128i lo =
            mix_channels(_mm_unpacklo_epi8(pa, zero), _mm_unpacklo_epi8(pb, zero), weight);
        const __m128i hi =
            mix_channels(_mm_unpackhi_epi8(pa, zero), _mm_unpackhi_epi8(pb, zero), weight);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + d), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; d < d1; ++d) out[d] = mix_pixels(a[d], b[d], w);
}

}  // namespace

std::vector<SharpTap> sharp_taps(int source, int out) {
    std::vector<SharpTap> taps(static_cast<std::size_t>(std::max(out, 0)));
    if (source <= 0 || out <= 0) return taps;
    // Output pixel d's centre, in source pixels from the first source pixel's centre, is
    // u = (d + 1/2) * source / out - 1/2; in units of 1 / (2 * out) that is U below. Its
    // fraction f past source pixel i is the bilinear weight of pixel i + 1. Enlarged, the
    // weight is sharpened to (f - 1/2) * out / source + 1/2, clamped to 0 .. 1: the mix
    // then covers one output pixel's width around each source pixel's edge, and equals the
    // share of that output pixel lying past the edge.
    const std::int64_t n = source, m = out, unit = 2 * m;
    for (int d = 0; d < out; ++d) {
        const std::int64_t u = (2 * static_cast<std::int64_t>(d) + 1) * n - m;
        std::int64_t i = floor_div(u, unit);
        const std::int64_t f = u - i * unit;  // 0 .. unit - 1
        std::int64_t w;                       // in 256ths
        if (m >= n)
            w = floor_div(256 * (f - m + n) + n, 2 * n);  // rounded
        else
            w = (256 * f + m) / unit;
        w = std::clamp<std::int64_t>(w, 0, 256);
        if (w == 256) {
            ++i;
            w = 0;
        }
        if (i < 0) i = w = 0;
        if (i >= n - 1) {
            i = n - 1;
            w = 0;
        }
        taps[static_cast<std::size_t>(d)] = {static_cast<int>(i), static_cast<int>(w)};
    }
    return taps;
}

SharpScaler::SharpScaler(int box_w, int box_h)
    : columns_(sharp_taps(kW, box_w)), rows_(sharp_taps(kH, box_h)) {
    for (auto& line : lines_) line.resize(columns_.size());
    for (const SharpTap& t : columns_) {
        column_a_.push_back(static_cast<std::uint16_t>(t.first));
        column_b_.push_back(static_cast<std::uint16_t>(t.first + (t.weight > 0 ? 1 : 0)));
        column_weight4_.insert(column_weight4_.end(), 4, static_cast<std::uint16_t>(t.weight));
    }
    converted_.resize(kW);
}

Rect SharpScaler::region_rect(const Rect& box, const ChangedRegion& region) const {
    const int c0 = std::clamp(region.first_column, 0, kW);
    const int c1 = std::clamp(region.end_column, c0, kW);
    const int r0 = std::clamp(region.rows.first, 0, kH);
    const int r1 = std::clamp(region.rows.end(), r0, kH);
    if (c0 >= c1 || r0 >= r1) return {box.x, box.y, 0, 0};
    const int left = first_reading(columns_, c0), right = first_after(columns_, c1);
    const int top = first_reading(rows_, r0), bottom = first_after(rows_, r1);
    return {box.x + left, box.y + top, std::max(0, right - left), std::max(0, bottom - top)};
}

void SharpScaler::scale_row(std::span<const std::uint32_t> frame, int row, int d0, int d1,
                            const PixelLayout& layout, std::uint32_t* out) {
    const std::uint32_t* src = frame.data() + static_cast<std::ptrdiff_t>(row) * kW;
    if (!layout.colours_as_frame()) {
        const int s0 = columns_[static_cast<std::size_t>(d0)].first;
        const int s1 = std::min(kW, columns_[static_cast<std::size_t>(d1 - 1)].first + 2);
        for (int x = s0; x < s1; ++x)
            converted_[static_cast<std::size_t>(x)] = layout.from_frame(src[x]);
        src = converted_.data();
    }
    // Every pixel mixed, the unmixed ones with weight 0 (exact): no branch to mispredict
    // at the irregular steps between them.
    int d = d0;
#ifdef PC_SHARP_SCALER_SSE2
    const __m128i zero = _mm_setzero_si128();
    const auto pick = [&](const std::vector<std::uint16_t>& index, int at) {
        const std::uint16_t* i = index.data() + at;
        return _mm_setr_epi32(static_cast<int>(src[i[0]]), static_cast<int>(src[i[1]]),
                              static_cast<int>(src[i[2]]), static_cast<int>(src[i[3]]));
    };
    for (; d + 4 <= d1; d += 4) {
        const __m128i a = pick(column_a_, d), b = pick(column_b_, d);
        const auto* w = reinterpret_cast<const __m128i*>(column_weight4_.data() + 4 * d);
        const __m128i lo = mix_channels(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero),
                                        _mm_loadu_si128(w));
        const __m128i hi = mix_channels(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero),
                                        _mm_loadu_si128(w + 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + d), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; d < d1; ++d) {
        const auto i = static_cast<std::size_t>(d);
        out[d] = mix_pixels(src[column_a_[i]], src[column_b_[i]], column_weight4_[4 * i]);
    }
}

void SharpScaler::draw_region(std::span<const std::uint32_t> frame, const ChangedRegion& region,
                              const Rect& box, const PixelBuffer& dst, const PixelLayout& layout) {
    check_frame_size(frame, "draw_region");
    if (box.w != width() || box.h != height())
        throw std::invalid_argument("draw_region: the box is not of the scaler's size");
    check_box_in_buffer(box, dst, "draw_region");
    const Rect r = region_rect(box, region);
    if (r.w <= 0 || r.h <= 0) return;
    const int d0 = r.x - box.x, d1 = d0 + r.w;
    line_row_[0] = line_row_[1] = -1;  // the lines hold other columns from before
    // The line holding frame row `row` scaled across, made when neither holds it; `keep`
    // is the row the other line must keep.
    const auto line_of = [&](int row, int keep) -> const std::uint32_t* {
        for (int k = 0; k < 2; ++k)
            if (line_row_[k] == row) return lines_[k].data();
        const int k = line_row_[0] == keep ? 1 : 0;
        scale_row(frame, row, d0, d1, layout, lines_[k].data());
        line_row_[k] = row;
        return lines_[k].data();
    };
    for (int y = r.y - box.y; y < r.y - box.y + r.h; ++y) {
        const SharpTap t = rows_[static_cast<std::size_t>(y)];
        std::uint32_t* out = dst.row(box.y + y) + box.x;
        const std::uint32_t* a = line_of(t.first, t.first + 1);
        if (t.weight == 0) {
            std::memcpy(out + d0, a + d0,
                        sizeof(std::uint32_t) * static_cast<std::size_t>(d1 - d0));
            continue;
        }
        const std::uint32_t* b = line_of(t.first + 1, t.first);
        const auto w = static_cast<std::uint32_t>(t.weight);
        mix_lines(a, b, w, out, d0, d1);
    }
}

}  // namespace pc::host
