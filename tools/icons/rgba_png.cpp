/*
 * Passes the picture to the PNG writer through a callback that returns a pointer to the start of
 * row y inside the image's own buffer.
 */
#include "tools/icons/rgba_png.h"

#include "tools/common/png_file.h"

namespace icons {

void write_rgba_png(const std::filesystem::path& path, const RgbaImage& image) {
    tools::PngFormat format;
    format.width = image.width;
    format.height = image.height;
    format.colours = tools::PngColours::kRgba;
    format.smallest = true;
    tools::write_png(path, format, [&](int y) {
        return image.rgba.data() + static_cast<std::size_t>(y) * image.width * 4;
    });
}

}  // namespace icons
