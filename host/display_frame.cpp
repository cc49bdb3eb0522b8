#include "host/display_frame.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define PC_DISPLAY_FRAME_SSE2 1
#endif

namespace pc::host {

namespace {

// The first pixel from `from` on where rows a and b differ (kWidth when none does).
int first_difference(const std::uint32_t* a, const std::uint32_t* b, int from) {
    constexpr int w = DisplayFrame::kWidth;
    int x = from;
#ifdef PC_DISPLAY_FRAME_SSE2
    for (; x + 16 <= w; x += 16) {
        const auto load = [](const std::uint32_t* p) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        };
        const __m128i same =
            _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(load(a + x), load(b + x)),
                                        _mm_cmpeq_epi32(load(a + x + 4), load(b + x + 4))),
                          _mm_and_si128(_mm_cmpeq_epi32(load(a + x + 8), load(b + x + 8)),
                                        _mm_cmpeq_epi32(load(a + x + 12), load(b + x + 12))));
        if (_mm_movemask_epi8(same) != 0xFFFF) break;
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
        const auto load = [](const std::uint32_t* p) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        };
        const int x = end - 16;
        const __m128i same =
            _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(load(a + x), load(b + x)),
                                        _mm_cmpeq_epi32(load(a + x + 4), load(b + x + 4))),
                          _mm_and_si128(_mm_cmpeq_epi32(load(a + x + 8), load(b + x + 8)),
                                        _mm_cmpeq_epi32(load(a + x + 12), load(b + x + 12))));
        if (_mm_movemask_epi8(same) != 0xFFFF) break;
    }
#endif
    while (a[end - 1] == b[end - 1]) --end;
    return end;
}

// Marks the columns of row y from its first to its last pixel that differ between `now`
// and `before` (nothing when the row is the same), and copies them to `before`.
void take_changed_columns(const std::uint32_t* now, std::uint32_t* before, int y,
                          ChangedRows& rows) {
    const int first = first_difference(now, before, 0);
    if (first == DisplayFrame::kWidth) return;
    const int end = end_of_difference(now, before, DisplayFrame::kWidth);
    rows.set(y, first, end);
    std::memcpy(before + first, now + first,
                sizeof(std::uint32_t) * static_cast<std::size_t>(end - first));
}

}  // namespace

bool DisplayFrame::update(Vga& vga) {
    if (!converted_) {
        renderer_.invalidate();
        renderer_.render(vga, pixels_);
        before_ = pixels_;
        converted_ = true;
        changes_.rows.set_all();
        changes_.border = true;
        return true;
    }
    // The rows converted again (every row after new colours, else the rows the VGA marked)
    // are compared with before_, which holds the frame as of the previous update; what
    // differs is copied over, so that before_ keeps up.
    const bool colours = vga.palette_changed();
    ChangedRows converted;
    if (colours)
        converted.set_all();
    else if (vga.any_row_dirty())
        for (int y = 0; y < kHeight; ++y)
            if (vga.row_dirty(y)) converted.set(y);
    const std::uint32_t border_before = renderer_.overscan_rgba();

    if (!renderer_.render(vga, pixels_)) return false;

    for (int y = 0; y < kHeight; ++y) {
        if (!converted.test(y)) continue;
        const auto row = static_cast<std::ptrdiff_t>(y) * kWidth;
        take_changed_columns(pixels_.data() + row, before_.data() + row, y, changes_.rows);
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
