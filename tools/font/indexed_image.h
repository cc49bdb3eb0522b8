// A picture of 16-colour palette indices, as the VGA shows them, and its PNG output.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace fontgen {

class IndexedImage {
  public:
    IndexedImage(int width, int height, std::uint8_t colour = 0);

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint8_t at(int x, int y) const;
    void set(int x, int y, std::uint8_t colour);                     // ignored outside the picture
    void fill(int x0, int y0, int x1, int y1, std::uint8_t colour);  // inclusive corners
    void frame(int x0, int y0, int x1, int y1, std::uint8_t colour);

  private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

// Writes the picture enlarged `scale` times with the colours of the default mode 0x12
// palette. Throws std::runtime_error when the file cannot be written.
void write_png(const std::filesystem::path& file, const IndexedImage& image, int scale);

}  // namespace fontgen
