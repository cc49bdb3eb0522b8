/*
 * Turns the renderer's four-byte pixels into packed RGB, has libpng encode them into a buffer, and
 * only then opens the file and writes the buffer out. A picture that is refused or fails to encode
 * therefore leaves an existing file at the path untouched.
 */
#include "host/core/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace pc::host {

std::string write_png(const std::string& path, std::span<const std::uint32_t> pixels, int width,
                      int height) {
    // A span longer than the picture is accepted and its tail ignored; the product is taken in
    // size_t so that it is not computed in int.
    if (width <= 0 || height <= 0 ||
        pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return "picture of " + std::to_string(width) + "x" + std::to_string(height) +
               " has too few pixels";
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<std::uint8_t> rgb(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t bytes[4];
        // Copying the bytes keeps R, G, B in memory order whatever the host's endianness; pixel 2
        // lands in rgb[6] to rgb[8].
        std::memcpy(bytes, &pixels[i], 4);
        rgb[i * 3] = bytes[0];
        rgb[i * 3 + 1] = bytes[1];
        rgb[i * 3 + 2] = bytes[2];
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // Encoded in memory first, then written with every error checked: libpng's own file
    // writer removes whatever the path names when a write fails, a device node included.
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr)) {
        std::string why = image.message[0] ? image.message : "unknown error";
        png_image_free(&image);
        return "cannot encode \"" + path + "\": " + why;
    }
    std::vector<std::uint8_t> png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr)) {
        std::string why = image.message[0] ? image.message : "unknown error";
        png_image_free(&image);
        return "cannot encode \"" + path + "\": " + why;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return "cannot write \"" + path + "\": " + std::strerror(errno);
    // The flush brings out errors of data still buffered by stdio.
    const bool written = std::fwrite(png.data(), 1, size, file) == size && std::fflush(file) == 0;
    // Saved here because fclose may overwrite errno.
    const int write_errno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        return "cannot write \"" + path +
               "\" whole: " + std::strerror(written ? errno : write_errno);
    return {};
}

}  // namespace pc::host
