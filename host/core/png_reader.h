// Reads a PNG file into pixels of the renderer's format (bytes R, G, B, A in memory), for
// the tests that check screenshots and for tools that compare pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc::host {

struct PngPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // rows top to bottom
    std::string error;                  // empty when the file was read
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

PngPicture read_png(const std::string& path);

}  // namespace pc::host
