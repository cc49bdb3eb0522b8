#include "host/core/display_frame.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#define PC_DISPLAY_FRAME_SSE2 1
#endif

namespace pc::host {

namespace {

#ifdef PC_DISPLAY_FRAME_SSE2
// Whether the sixteen pixels from a and from b are the same.
bool sixteen_same(const std::uint32_t* a, const std::uint32_t* b) {
    const auto load = [](const std::uint32_t* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    };
    const __m128i same = _mm_and_si128(
        _mm_and_si128(_mm_cmpeq_epi32(load(a), load(b)), _mm_cmpeq_epi32(load(a + 4), load(b + 4))),
        _mm_and_si128(_mm_cmpeq_epi32(load(a + 8), load(b + 8)),
                      _mm_cmpeq_epi32(load(a + 12), load(b + 12))));
    return _mm_movemask_epi8(same) == 0xFFFF;
}
#endif

// The first pixel from `from` on, before `w`, where rows a and b differ (w when none
// does).
int first_difference(const std::uint32_t* a, const std::uint32_t* b, int from, int w) {
    int x = from;
#ifdef PC_DISPLAY_FRAME_SSE2
    for (; x + 16 <= w; x += 16) {
        if (!sixteen_same(a + x, b + x)) break;
    }
#endif
    while (x < w && a[x] == b[x]) ++x;
    return x;
}

// One past the last pixel where rows a and b differ (`until` when the last differs; to be
// called when some pixel before `until` does).
int end_of_difference(const std::uint32_t* a, const std::uint32_t* b, int until) {
    int end = until;
#ifdef PC_DISPLAY_FRAME_SSE2
    for (; end >= 16; end -= 16) {
        if (!sixteen_same(a + end - 16, b + end - 16)) break;
    }
#endif
    while (a[end - 1] == b[end - 1]) --end;
    return end;
}

// Marks the pixels of row y from `from` to `until` (the rest of the row is the same)
// from the first to the last that differ between `now` and `before` (nothing when none
// does), and copies them to `before`.
void take_changed_pixels(const std::uint32_t* now, std::uint32_t* before, int y, int from,
                         int until, ChangedRows& rows) {
    const int first = first_difference(now, before, from, until);
    if (first == until) return;
    const int end = end_of_difference(now, before, until);
    rows.set(y, first, end);
    std::memcpy(before + first, now + first,
                sizeof(std::uint32_t) * static_cast<std::size_t>(end - first));
}

}  // namespace

// The byte columns of row y from the first to the last whose bytes differ in any plane
// between the VGA and planes_before_ (an empty span when none does); they are copied over.
std::pair<int, int> DisplayFrame::take_changed_bytes(const Vga& vga, int y) {
    const auto start = static_cast<std::size_t>(y) * Vga::kBytesPerRow;
    std::array<const std::uint8_t*, Vga::kPlanes> now{};
    std::array<std::uint8_t*, Vga::kPlanes> before{};
    for (int p = 0; p < Vga::kPlanes; ++p) {
        now[p] = vga.plane(p).data() + start;
        before[p] =
            planes_before_.data() + static_cast<std::size_t>(p) * Vga::kVisibleBytes + start;
    }
    const auto differs = [&](int c) {
        for (int p = 0; p < Vga::kPlanes; ++p)
            if (now[p][c] != before[p][c]) return true;
        return false;
    };
    int first = 0;
    while (first < Vga::kBytesPerRow && !differs(first)) ++first;
    if (first == Vga::kBytesPerRow) return {0, 0};
    int end = Vga::kBytesPerRow;
    while (!differs(end - 1)) --end;
    for (int p = 0; p < Vga::kPlanes; ++p)
        std::memcpy(before[p] + first, now[p] + first, static_cast<std::size_t>(end - first));
    return {first, end};
}

void DisplayFrame::keep_planes(const Vga& vga) {
    planes_before_.resize(static_cast<std::size_t>(Vga::kPlanes) * Vga::kVisibleBytes);
    for (int p = 0; p < Vga::kPlanes; ++p)
        std::memcpy(planes_before_.data() + static_cast<std::size_t>(p) * Vga::kVisibleBytes,
                    vga.plane(p).data(), Vga::kVisibleBytes);
}

bool DisplayFrame::update(Vga& vga) {
    if (!converted_) {
        renderer_.invalidate();
        renderer_.render(vga, pixels_);
        before_ = pixels_;
        keep_planes(vga);
        converted_ = true;
        changes_.rows.set_all();
        changes_.border = true;
        return true;
    }
    // What changed is found against copies of the frame and of the planes as of the
    // previous update, which then take on what changed. After new colours every row is
    // compared; otherwise only the rows the VGA marked, and in them only the pixels of the
    // byte columns whose plane bytes changed (a pixel's colour depends on nothing else).
    const bool colours = vga.palette_changed();
    ChangedRows converted;
    std::array<std::pair<int, int>, kHeight> bytes{};
    if (colours) {
        converted.set_all();
        keep_planes(vga);
    } else if (vga.any_row_dirty()) {
        for (int y = 0; y < kHeight; ++y) {
            if (!vga.row_dirty(y)) continue;
            bytes[static_cast<std::size_t>(y)] = take_changed_bytes(vga, y);
            const auto [first, end] = bytes[static_cast<std::size_t>(y)];
            if (first < end) converted.set(y, first * 8, end * 8);
        }
    }
    const std::uint32_t border_before = renderer_.overscan_rgba();

    if (!renderer_.render(vga, pixels_)) return false;

    for (int y = 0; y < kHeight; ++y) {
        if (!converted.test(y)) continue;
        const auto row = static_cast<std::ptrdiff_t>(y) * kWidth;
        int from = 0, until = kWidth;
        if (!colours) {
            from = bytes[static_cast<std::size_t>(y)].first * 8;
            until = bytes[static_cast<std::size_t>(y)].second * 8;
        }
        take_changed_pixels(pixels_.data() + row, before_.data() + row, y, from, until,
                            changes_.rows);
    }
    if (renderer_.overscan_rgba() != border_before) changes_.border = true;
    return true;
}

void DisplayFrame::refresh(Vga& vga) {
    converted_ = false;
    update(vga);
}

FrameChanges DisplayFrame::take_changes() {
    FrameChanges taken = changes_;
    changes_ = {};
    return taken;
}

}  // namespace pc::host
