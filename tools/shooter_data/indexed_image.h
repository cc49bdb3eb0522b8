// A picture of 16-colour pixels (colour numbers 0-15), one byte per pixel, row by row.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace shooter_data {

class IndexedImage {
  public:
    IndexedImage() = default;
    IndexedImage(int width, int height, std::uint8_t colour)
        : width_(width),
          height_(height),
          pixels_(static_cast<std::size_t>(width * height), colour) {}

    int width() const { return width_; }
    int height() const { return height_; }

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    std::uint8_t at(int x, int y) const {
        if (!contains(x, y)) throw std::out_of_range("pixel outside the image");
        return pixels_[index(x, y)];
    }

    void set(int x, int y, std::uint8_t colour) {
        if (!contains(x, y)) throw std::out_of_range("pixel outside the image");
        pixels_[index(x, y)] = colour;
    }

    // Pixels outside the image are ignored, so shapes may be drawn partly off the edge.
    void plot(int x, int y, std::uint8_t colour) {
        if (contains(x, y)) pixels_[index(x, y)] = colour;
    }

    // Inclusive rectangle x0..x1, y0..y1.
    void fill(int x0, int y0, int x1, int y1, std::uint8_t colour) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) plot(x, y, colour);
    }

    // Copies `src` with its top-left pixel at (x, y); pixels of colour `transparent` are skipped
    // unless it is negative.
    void blit(const IndexedImage& src, int x, int y, int transparent = -1) {
        for (int sy = 0; sy < src.height(); ++sy)
            for (int sx = 0; sx < src.width(); ++sx) {
                std::uint8_t c = src.at(sx, sy);
                if (c != transparent) plot(x + sx, y + sy, c);
            }
    }

  private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y * width_ + x); }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace shooter_data
