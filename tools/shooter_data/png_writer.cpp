/*
 * Converts palette-indexed pictures to packed 8-bit RGB, enlarged by a whole factor if wanted, and
 * passes the result to the shared PNG writer row by row.
 */
#include "tools/shooter_data/png_writer.h"

#include "tools/common/png_file.h"

namespace shooter_data {

RgbImage to_rgb(const IndexedImage& image, const GamePalette& palette, int scale) {
    RgbImage out{image.width() * scale, image.height() * scale, {}};
    out.rgb.reserve(static_cast<std::size_t>(out.width * out.height * 3));
    // Stretches 0..63 palette levels over 0..255 so both ends stay exact: 63 gives 255, and 32
    // gives 8160 / 63 = 129, rounded down.
    auto eight_bit = [](std::uint8_t six_bit) {
        return static_cast<std::uint8_t>(six_bit * 255 / 63);
    };
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // Integer division repeats each source pixel scale times in both directions; the mask
            // keeps the index within 0..15.
            const Rgb c = palette[image.at(x / scale, y / scale) & 15];
            out.rgb.insert(out.rgb.end(), {eight_bit(c.r), eight_bit(c.g), eight_bit(c.b)});
        }
    return out;
}

void write_png(const std::filesystem::path& path, const RgbImage& image) {
    tools::PngFormat format;
    format.width = image.width;
    format.height = image.height;
    format.colours = tools::PngColours::kRgb;
    tools::write_png(path, format, [&](int y) {
        return image.rgb.data() + static_cast<std::size_t>(y) * image.width * 3;
    });
}

}  // namespace shooter_data
