// Draws the 640x480 frame into a box of any size with sharp scaling: as if it were first
// enlarged by nearest neighbour many times over and then smoothed down to the box, so that
// every output pixel shows one source pixel except, at each source pixel's edge, the one
// output pixel the edge crosses, which mixes the two neighbours by how much of it each
// covers. (Where the box is smaller than the frame, the output is plain bilinear.)
//
// It works from tables made once for the box's size: for each output column and row, the
// source column or row it shows and the weight of the next one. Like the nearest-neighbour
// scaler (picture_scaler.h) it draws a changed part of the frame only, into the output
// pixels that read any of its pixels: a changed part widens by the blend at its edges.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "host/core/changed_rows.h"
#include "host/window/letterbox.h"
#include "host/window/picture_scaler.h"

namespace pc::host {

// One output pixel along an axis: source pixel `first` with weight 256 - `weight`, and
// source pixel first + 1 with weight `weight` (0 .. 255; 0 alone reads no second pixel).
struct SharpTap {
    int first = 0;
    int weight = 0;
    bool operator==(const SharpTap&) const = default;
};

// The taps of `out` output pixels that show `source` source pixels: the sharp-bilinear
// weights (the plain bilinear ones when out < source), edges clamped.
std::vector<SharpTap> sharp_taps(int source, int out);

// The mix of two pixels of four 8-bit channels (any layout): w 256ths of b, the rest a.
inline std::uint32_t mix_pixels(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    const std::uint32_t v = 256 - w;
    const std::uint32_t even =
        (((a & 0x00FF00FFu) * v + (b & 0x00FF00FFu) * w + 0x00800080u) >> 8) & 0x00FF00FFu;
    const std::uint32_t odd =
        (((a >> 8) & 0x00FF00FFu) * v + ((b >> 8) & 0x00FF00FFu) * w + 0x00800080u) & 0xFF00FF00u;
    return even | odd;
}

class SharpScaler {
  public:
    // For a box of box_w x box_h pixels.
    SharpScaler(int box_w, int box_h);
    int width() const { return static_cast<int>(columns_.size()); }
    int height() const { return static_cast<int>(rows_.size()); }

    // The part of `box` (the whole picture's place in the buffer, of this scaler's size)
    // whose pixels read any frame pixel of `region`.
    Rect region_rect(const Rect& box, const ChangedRegion& region) const;

    // Draws region_rect(box, region), converted to `layout`. Throws std::invalid_argument
    // when the box is not of this scaler's size or does not lie in the buffer, or the
    // frame is smaller than 640x480.
    void draw_region(std::span<const std::uint32_t> frame, const ChangedRegion& region,
                     const Rect& box, const PixelBuffer& dst, const PixelLayout& layout);

  private:
    // Output columns d0 .. d1 - 1 of frame row `row`, mixed across columns, into line_.
    void scale_row(std::span<const std::uint32_t> frame, int row, int d0, int d1,
                   const PixelLayout& layout, std::uint32_t* out);

    std::vector<SharpTap> columns_, rows_;
    // The columns' taps as the row scaling reads them: the two source pixels (the same
    // one twice when unmixed) and the second one's weight, four times over (once for
    // each channel).
    std::vector<std::uint16_t> column_a_, column_b_, column_weight4_;
    // Two frame rows scaled across (the rows they hold, -1 for none) and a converted row.
    std::vector<std::uint32_t> lines_[2];
    int line_row_[2] = {-1, -1};
    std::vector<std::uint32_t> converted_;
};

}  // namespace pc::host
