// Writes pictures as PNG files (libpng) with no time stamp, so that the same picture always
// gives the same bytes.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace tools {

enum class PngColours {
    kRgb,      // three bytes a pixel
    kRgba,     // four bytes a pixel
    kPalette,  // a byte a pixel, an index into the palette
};

struct PngFormat {
    int width = 0;
    int height = 0;
    PngColours colours = PngColours::kRgb;
    std::vector<std::array<std::uint8_t, 3>> palette;  // with kPalette: red, green, blue
    bool smallest = false;  // the strongest compression rather than the usual one
};

// Writes the picture row by row, `row(y)` giving the bytes of row y (0 .. height - 1);
// throws std::runtime_error naming the path when it cannot.
void write_png(const std::filesystem::path& path, const PngFormat& format,
               const std::function<const std::uint8_t*(int y)>& row);

}  // namespace tools
