// A 1-bit picture of arbitrary size, with the few operations the generators need:
// finding the inked box, growing an edge ring around a shape and packing rows into bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace fontgen {

class Bitmap {
  public:
    Bitmap() = default;
    Bitmap(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Pixels outside the picture read as 0; writes outside it are ignored.
    bool at(int x, int y) const;
    void set(int x, int y, bool on = true);

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

// Inclusive box of the inked pixels; empty() when there are none.
struct InkBox {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool empty() const { return x1 < x0 || y1 < y0; }
    int width() const { return empty() ? 0 : x1 - x0 + 1; }
    int height() const { return empty() ? 0 : y1 - y0 + 1; }
};

InkBox ink_box(const Bitmap& picture);

// A copy of the area of `picture` starting at (x, y), `width` × `height`, with `margin`
// blank pixels added on every side.
Bitmap crop(const Bitmap& picture, int x, int y, int width, int height, int margin);

// The pixels that are not in `shape` but touch one of its pixels (the eight neighbours):
// a one-pixel edge ring lying wholly outside the shape.
Bitmap edge_ring(const Bitmap& shape);

// Rows from top to bottom, each ceil(width / 8) bytes, most significant bit leftmost.
std::vector<std::uint8_t> pack_rows(const Bitmap& picture);
int bytes_per_row(int width);

}  // namespace fontgen
