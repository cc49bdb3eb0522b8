// Draws the 640x480 frame, scaled by nearest neighbour, into a 32-bit pixel buffer such as
// a window's surface: one band of rows at a time, so that only the rows that changed are
// copied. The buffer's pixels have 8 bits per colour at any place in the 32 bits.
#pragma once

#include <bit>
#include <cstdint>
#include <span>

#include "host/core/changed_rows.h"
#include "host/window/letterbox.h"

namespace pc::host {

// Where a 32-bit pixel keeps red, green and blue (8 bits each, `r_shift` the lowest bit
// of red), and the bits every pixel has set (the alpha channel, 0 when there is none).
struct PixelLayout {
    int r_shift = 0, g_shift = 8, b_shift = 16;
    std::uint32_t opaque = 0;

    // The frame's own layout (bytes R, G, B, A in memory).
    static constexpr PixelLayout frame() {
        if constexpr (std::endian::native == std::endian::little)
            return {0, 8, 16, 0xFF000000u};
        else
            return {24, 16, 8, 0xFFu};
    }
    std::uint32_t from_frame(std::uint32_t pixel) const {
        constexpr PixelLayout src = frame();
        const std::uint32_t r = (pixel >> src.r_shift) & 0xFF;
        const std::uint32_t g = (pixel >> src.g_shift) & 0xFF;
        const std::uint32_t b = (pixel >> src.b_shift) & 0xFF;
        return r << r_shift | g << g_shift | b << b_shift | opaque;
    }
    // True when red, green and blue sit where the frame has them: frame pixels (alpha
    // 255) then need no conversion.
    bool colours_as_frame() const {
        constexpr PixelLayout src = frame();
        return r_shift == src.r_shift && g_shift == src.g_shift && b_shift == src.b_shift;
    }
    bool operator==(const PixelLayout&) const = default;
};

// 32-bit pixels, `pitch` bytes from one row to the next.
struct PixelBuffer {
    void* pixels = nullptr;
    int pitch = 0;
    int w = 0, h = 0;
    std::uint32_t* row(int y) const {
        return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) +
                                                static_cast<std::ptrdiff_t>(y) * pitch);
    }
};

// The part of `box` (the whole picture's place in the buffer) that shows the frame's rows
// `band`: full width, the buffer rows whose nearest frame row lies in the band. Empty
// (h 0) when the picture is smaller than the frame and no buffer row picks these rows.
Rect band_rect(const Rect& box, RowBand band);

// The same for the frame's part `region`: the buffer columns whose nearest frame column
// lies in it, of the rows that show its rows.
Rect region_rect(const Rect& box, const ChangedRegion& region);

// Draws the frame's rows `band` (640 pixels each, the frame's layout) into their part of
// `box`, converted to `layout`. Throws std::invalid_argument when the box does not lie in
// the buffer or the frame is smaller than 640x480.
void draw_band(std::span<const std::uint32_t> frame, RowBand band, const Rect& box,
               const PixelBuffer& dst, const PixelLayout& layout);
// The same for the frame's part `region` only (into region_rect(box, region)).
void draw_region(std::span<const std::uint32_t> frame, ChangedRegion region, const Rect& box,
                 const PixelBuffer& dst, const PixelLayout& layout);

// The checks both scalers make before drawing: each throws std::invalid_argument, its
// message starting with `who`, when the frame is smaller than 640x480 or when `box` is
// empty or does not lie in the buffer.
void check_frame_size(std::span<const std::uint32_t> frame, const char* who);
void check_box_in_buffer(const Rect& box, const PixelBuffer& dst, const char* who);

// Fills `r` (clipped to the buffer) with `pixel`.
void fill_rect(const PixelBuffer& dst, const Rect& r, std::uint32_t pixel);

}  // namespace pc::host
