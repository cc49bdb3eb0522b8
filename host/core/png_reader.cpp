/*
 * Decodes a PNG in two steps of libpng's simplified API: the header gives the size for the pixel
 * buffer, then the rows are decoded into it. A failure at either step leaves the size 0, no pixels
 * and a text in `error`.
 */
#include "host/core/png_reader.h"

#include <png.h>

#include <cstring>

namespace pc::host {

PngPicture read_png(const std::string& path) {
    PngPicture pic;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        pic.error = "cannot read \"" + path + "\": " + image.message;
        return pic;
    }
    image.format = PNG_FORMAT_RGBA;
    pic.width = static_cast<int>(image.width);
    pic.height = static_cast<int>(image.height);
    pic.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    // A row stride of 0 packs the rows without padding, which at() relies on.
    if (!png_image_finish_read(&image, nullptr, pic.pixels.data(), 0, nullptr)) {
        pic.error = "cannot decode \"" + path + "\": " + image.message;
        png_image_free(&image);
        pic.pixels.clear();
        pic.width = pic.height = 0;
    }
    return pic;
}

}  // namespace pc::host
