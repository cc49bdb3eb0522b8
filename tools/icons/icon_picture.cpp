/*
 * Turns palette-indexed art into a square RGBA icon. Each choice is trimmed to its painted pixels
 * before its scale is worked out, so empty borders never make the art smaller. The first choice
 * with a scale of at least 1 is painted and returned, and later ones are not looked at.
 */
#include "tools/icons/icon_picture.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace icons {

namespace {

std::uint8_t eight_bit(std::uint8_t six_bit) {
    // Maps 0 to 0, 32 to 129 and 63 to 255; the product is computed as int, so it does not
    // overflow a byte.
    return static_cast<std::uint8_t>(six_bit * 255 / 63);
}

}  // namespace

std::uint32_t RgbaImage::pixel(int x, int y) const {
    const auto at = static_cast<std::size_t>((y * width + x) * 4);
    return static_cast<std::uint32_t>(rgba.at(at)) << 24 |
           static_cast<std::uint32_t>(rgba.at(at + 1)) << 16 |
           static_cast<std::uint32_t>(rgba.at(at + 2)) << 8 | rgba.at(at + 3);
}

Artwork trimmed(const Artwork& art) {
    const shooter_data::IndexedImage& im = art.image;
    // The box starts inside out, so the first painted pixel sets all four sides; right stays -1 if
    // there is none.
    int left = im.width(), right = -1, top = im.height(), bottom = -1;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            if (im.at(x, y) != art.transparent) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) throw std::runtime_error("the icon's art paints no pixel");
    Artwork out{shooter_data::IndexedImage(right - left + 1, bottom - top + 1, 0), art.palette,
                art.transparent};
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) out.image.set(x - left, y - top, im.at(x, y));
    return out;
}

int scale_for(const Artwork& art, int size) {
    // Integer division rounds down: art of 20 x 30 in 64 pixels gives 64 / 30 = 2. Neither side
    // may be 0 wide and high at once, which trimming ensures.
    return size / std::max(art.image.width(), art.image.height());
}

RgbaImage icon(const std::vector<Artwork>& choices, int size) {
    for (const Artwork& choice : choices) {
        const Artwork art = trimmed(choice);
        const int k = scale_for(art, size);
        if (k < 1) continue;
        RgbaImage out{size, size,
                      std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4, 0)};
        // An odd remainder leaves the extra pixel on the right, and below for the height.
        const int left = (size - art.image.width() * k) / 2;
        const int top = (size - art.image.height() * k) / 2;
        for (int y = 0; y < art.image.height() * k; ++y)
            for (int x = 0; x < art.image.width() * k; ++x) {
                const std::uint8_t c = art.image.at(x / k, y / k);
                // Skipped pixels keep the zeros the buffer was filled with, alpha included.
                if (c == art.transparent) continue;
                const shooter_data::Rgb rgb = art.palette.at(c & 15);
                const auto at = static_cast<std::size_t>(((top + y) * size + left + x) * 4);
                out.rgba[at] = eight_bit(rgb.r);
                out.rgba[at + 1] = eight_bit(rgb.g);
                out.rgba[at + 2] = eight_bit(rgb.b);
                out.rgba[at + 3] = 255;
            }
        return out;
    }
    throw std::runtime_error("no art of the icon fits in " + std::to_string(size) + " x " +
                             std::to_string(size) + " pixels");
}

}  // namespace icons
