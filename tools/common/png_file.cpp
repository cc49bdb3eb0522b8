/*
 * Writes 8-bit PNG files through libpng from rows that a callback supplies. `write_png` opens the
 * file and creates the libpng structures, then sends header, palette, rows and end in the order
 * libpng requires. Failures it detects are thrown as std::runtime_error naming the path.
 */
#include "tools/common/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace tools {

namespace {

int colour_type(PngColours colours) {
    switch (colours) {
        case PngColours::kRgb:
            return PNG_COLOR_TYPE_RGB;
        case PngColours::kRgba:
            return PNG_COLOR_TYPE_RGB_ALPHA;
        case PngColours::kPalette:
            return PNG_COLOR_TYPE_PALETTE;
    }
    return PNG_COLOR_TYPE_RGB;
}

}  // namespace

void write_png(const std::filesystem::path& path, const PngFormat& format,
               const std::function<const std::uint8_t*(int y)>& row) {
    std::vector<png_color> palette;
    for (const auto& [r, g, b] : format.palette) palette.push_back(png_color{r, g, b});
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                         &std::fclose);
    if (!file) throw std::runtime_error("cannot write " + path.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Also covers a null `png`, which the destroy call accepts.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("libpng could not start writing " + path.string());
    }
    // With no error handlers given, libpng reports errors by jumping back here, so this must
    // precede the calls below. `palette` and `file` already exist by now, so a jump does not skip
    // their destructors.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed writing " + path.string());
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(format.width),
                 static_cast<png_uint_32>(format.height), 8, colour_type(format.colours),
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (format.colours == PngColours::kPalette)
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    // Level 9 is zlib's strongest; it must be chosen before any data is compressed.
    if (format.smallest) png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < format.height; ++y) png_write_row(png, row(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The closing result of `file` is discarded, so a late write error, such as a full disk, has
    // to be caught by this flush.
    if (std::fflush(file.get()) != 0) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace tools
