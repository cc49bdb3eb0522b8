// Pictures of the emulated VGA's video memory for the art previews: a rectangle of the
// visible or hidden page in its real colours, enlarged, tiled with others and saved as PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace pc {
class Vga;
}

namespace preview {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// The RGBA colour that pixel value `c` shows with now.
std::uint32_t colour_of(pc::Vga& vga, std::uint8_t c);
// Pixels x0 .. x0 + width - 1 of video rows y0 .. y0 + height - 1 (rows past 479: the
// hidden page), each `scale` times.
Picture grab(pc::Vga& vga, int x0, int y0, int width, int height, int scale);
// Pictures of one size in rows of `columns`, 4 pixels of `gap_colour` between them.
Picture tiled(const std::vector<Picture>& pictures, int columns, std::uint32_t gap_colour);
// Writes the picture as PNG; throws std::runtime_error naming the path when it cannot.
void save(const std::filesystem::path& path, const Picture& p);

}  // namespace preview
