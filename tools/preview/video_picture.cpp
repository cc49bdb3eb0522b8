/*
 * Copies part of the emulated VGA screen into RGBA pictures, sets several of them out in a grid
 * and saves the result as PNG. Colours are looked up while grabbing, so a later palette change
 * leaves a picture as it was.
 */
#include "tools/preview/video_picture.h"

#include <stdexcept>
#include <string>

#include "host/core/png_writer.h"
#include "platform/vga.h"
#include "platform/vga_renderer.h"

namespace preview {

std::uint32_t colour_of(pc::Vga& vga, std::uint8_t c) {
    return pc::VgaRenderer::rgba(vga.dac_entry(vga.display_dac_index(c)));
}

// Each screen pixel becomes a square of scale by scale: at scale 3, columns 0 to 2 all read x0 and
// columns 3 to 5 read x0 + 1.
Picture grab(pc::Vga& vga, int x0, int y0, int width, int height, int scale) {
    Picture p{width * scale, height * scale, {}};
    p.pixels.resize(static_cast<std::size_t>(p.width * p.height));
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.pixels[static_cast<std::size_t>(y * p.width + x)] =
                colour_of(vga, vga.pixel(x0 + x / scale, y0 + y / scale));
    return p;
}

// Needs at least one picture and one column, and pictures all of the first one's size, since only
// that is measured.
Picture tiled(const std::vector<Picture>& pictures, int columns, std::uint32_t gap_colour) {
    constexpr int kGap = 4;
    const int w = pictures.front().width;
    const int h = pictures.front().height;
    // Rounds up: 5 pictures in 2 columns give (5 + 1) / 2 = 3 rows, and the unused cell keeps the
    // gap colour.
    const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    Picture out{kGap + columns * (w + kGap), kGap + rows * (h + kGap), {}};
    out.pixels.assign(static_cast<std::size_t>(out.width * out.height), gap_colour);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // With pictures 100 wide in 2 columns, picture 3 falls in column 1 and starts at 4 + 104 =
        // 108.
        const int x0 = kGap + static_cast<int>(i) % columns * (w + kGap);
        const int y0 = kGap + static_cast<int>(i) / columns * (h + kGap);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out.pixels[static_cast<std::size_t>((y0 + y) * out.width + x0 + x)] =
                    pictures[i].pixels[static_cast<std::size_t>(y * w + x)];
    }
    return out;
}

void save(const std::filesystem::path& path, const Picture& p) {
    // write_png() reports failure as a text, empty on success; it is thrown on with the path in
    // front.
    const std::string error = pc::host::write_png(path.string(), p.pixels, p.width, p.height);
    if (!error.empty()) throw std::runtime_error(path.string() + ": " + error);
}

}  // namespace preview
