/*
 * Keeps a picture as one byte per pixel, row after row, and packs it into bits only in pack_rows.
 * The functions that scan pixels go through the bounds-checked at and set, so they can step past
 * the border without checks of their own. They leave their input unchanged and return new values.
 */
#include "tools/font/bitmap.h"

#include <algorithm>

namespace fontgen {

// Negative sizes become 0, which gives an empty picture.
Bitmap::Bitmap(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_, 0) {}

bool Bitmap::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    return pixels_[static_cast<std::size_t>(y) * width_ + x] != 0;
}

void Bitmap::set(int x, int y, bool on) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = on ? 1 : 0;
}

InkBox ink_box(const Bitmap& picture) {
    // Starts inside out, so the first inked pixel sets all four sides.
    InkBox box{picture.width(), picture.height(), -1, -1};
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (!picture.at(x, y)) continue;
            box.x0 = std::min(box.x0, x);
            box.y0 = std::min(box.y0, y);
            box.x1 = std::max(box.x1, x);
            box.y1 = std::max(box.y1, y);
        }
    }
    if (box.x1 < 0) return InkBox{};
    return box;
}

// The area may reach past the picture; that part comes out blank.
Bitmap crop(const Bitmap& picture, int x, int y, int width, int height, int margin) {
    Bitmap out(width + 2 * margin, height + 2 * margin);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            if (picture.at(x + col, y + row)) out.set(col + margin, row + margin);
        }
    }
    return out;
}

// The ring has the shape's own size, so ink on the border loses the part beyond it; a crop margin
// of at least 1 leaves room.
Bitmap edge_ring(const Bitmap& shape) {
    Bitmap ring(shape.width(), shape.height());
    for (int y = 0; y < shape.height(); ++y) {
        for (int x = 0; x < shape.width(); ++x) {
            if (shape.at(x, y)) continue;
            bool touches = false;
            for (int dy = -1; dy <= 1 && !touches; ++dy) {
                for (int dx = -1; dx <= 1 && !touches; ++dx) touches = shape.at(x + dx, y + dy);
            }
            if (touches) ring.set(x, y);
        }
    }
    return ring;
}

int bytes_per_row(int width) {
    return (width + 7) / 8;
}

std::vector<std::uint8_t> pack_rows(const Bitmap& picture) {
    const int stride = bytes_per_row(picture.width());
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stride) * picture.height(), 0);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.at(x, y)) {
                // At width 10 the stride is 2, and x = 9 sets 0x40 in the row's second byte; the
                // unused low bits stay 0.
                bytes[static_cast<std::size_t>(y) * stride + x / 8] |=
                    static_cast<std::uint8_t>(0x80u >> (x % 8));
            }
        }
    }
    return bytes;
}

}  // namespace fontgen
