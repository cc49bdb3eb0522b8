/*
 * Converts palette art to RGBA pixels and combines the layers of an icon. choose and paint_art
 * both measure art through trimmed and scale_for, so a drawing chosen for a box also fits when it
 * is painted there. outline works on a figure already painted and a tile already converted, and
 * cover then lays the finished figure over the tile. A colour travels as one 0xRRGGBBAA number,
 * which put and pixel split into bytes and join again.
 */
#include "tools/icons/icon_picture.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace icons {

namespace {

std::uint8_t eight_bit(std::uint8_t six_bit) {
    // Maps 0 to 0, 32 to 129 and 63 to 255; a value above 63 would not fit in the byte.
    return static_cast<std::uint8_t>(six_bit * 255 / 63);
}

// The caller keeps x inside the width: at() checks only the buffer's length, and x = width would
// land on the next row's first pixel.
void put(RgbaImage& out, int x, int y, std::uint32_t colour) {
    const auto at = static_cast<std::size_t>((y * out.width + x) * 4);
    out.rgba.at(at) = static_cast<std::uint8_t>(colour >> 24);
    out.rgba.at(at + 1) = static_cast<std::uint8_t>(colour >> 16);
    out.rgba.at(at + 2) = static_cast<std::uint8_t>(colour >> 8);
    out.rgba.at(at + 3) = static_cast<std::uint8_t>(colour);
}

int longer_side(const Artwork& art) {
    return std::max(art.image.width(), art.image.height());
}

}  // namespace

std::uint32_t RgbaImage::pixel(int x, int y) const {
    const auto at = static_cast<std::size_t>((y * width + x) * 4);
    return static_cast<std::uint32_t>(rgba.at(at)) << 24 |
           static_cast<std::uint32_t>(rgba.at(at + 1)) << 16 |
           static_cast<std::uint32_t>(rgba.at(at + 2)) << 8 | rgba.at(at + 3);
}

std::uint32_t rgba_of(const shooter_data::GamePalette& palette, int c) {
    // The mask wraps 16 to 0, so a number that means "clear" has to be filtered out before the
    // call, as to_rgba does.
    const shooter_data::Rgb rgb = palette.at(static_cast<std::size_t>(c & 15));
    return static_cast<std::uint32_t>(eight_bit(rgb.r)) << 24 |
           static_cast<std::uint32_t>(eight_bit(rgb.g)) << 16 |
           static_cast<std::uint32_t>(eight_bit(rgb.b)) << 8 | 0xFF;
}

Artwork trimmed(const Artwork& art) {
    const shooter_data::IndexedImage& im = art.image;
    // The bounds start inside out, so the first painted pixel sets all four, and right is still -1
    // if there was none.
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
    // Both bounds are inclusive: columns 3 to 7 make a width of 5. Transparent pixels within the
    // rectangle are copied too, so holes in the figure survive.
    Artwork out{shooter_data::IndexedImage(right - left + 1, bottom - top + 1, 0), art.palette,
                art.transparent};
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) out.image.set(x - left, y - top, im.at(x, y));
    return out;
}

int scale_for(const Artwork& art, int box) {
    // The division drops the remainder: a side of 20 in a box of 50 gives 2. The art needs at
    // least one pixel, which trimmed ensures.
    return box / longer_side(art);
}

std::size_t choose(const std::vector<Artwork>& choices, int box) {
    std::vector<int> sides;
    for (const Artwork& choice : choices) {
        const Artwork art = trimmed(choice);
        sides.push_back(scale_for(art, box) * longer_side(art));
    }
    const int longest = sides.empty() ? 0 : *std::max_element(sides.begin(), sides.end());
    // An empty list ends here as well, before the loop below could index it.
    if (longest == 0)
        throw std::runtime_error("no art of the icon fits in " + std::to_string(box) + " x " +
                                 std::to_string(box) + " pixels");
    // This is the four-fifths test in whole numbers. Sides of 60 and 90 give 300 < 360, so the
    // first is passed over; 80 and 90 give 400, and the first stays. The longest side passes its
    // own test, so the loop ends within the list.
    std::size_t i = 0;
    while (5 * sides[i] < 4 * longest) ++i;
    return i;
}

void paint_art(RgbaImage& out, const Artwork& choice, int left, int top, int box) {
    const Artwork art = trimmed(choice);
    const int k = scale_for(art, box);
    if (k < 1)
        throw std::runtime_error("the icon's art does not fit in " + std::to_string(box) + " x " +
                                 std::to_string(box) + " pixels");
    // An odd pixel left over goes to the right or the bottom: art 15 wide in a box of 50 is drawn
    // 45 wide, with 2 pixels before it and 3 after.
    const int x0 = left + (box - art.image.width() * k) / 2;
    const int y0 = top + (box - art.image.height() * k) / 2;
    for (int y = 0; y < art.image.height() * k; ++y)
        for (int x = 0; x < art.image.width() * k; ++x) {
            const std::uint8_t c = art.image.at(x / k, y / k);
            if (c != art.transparent) put(out, x0 + x, y0 + y, rgba_of(art.palette, c));
        }
}

void outline(RgbaImage& figure, const RgbaImage& tile, std::uint32_t colour, int width) {
    const auto painted = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < figure.width && y < figure.height &&
               (figure.pixel(x, y) & 0xFF) != 0;
    };
    RgbaImage result = figure;
    for (int y = 0; y < figure.height; ++y)
        for (int x = 0; x < figure.width; ++x) {
            if (painted(x, y) || (tile.pixel(x, y) & 0xFF) == 0) continue;
            // The search covers a square of 2 * width + 1 pixels a side and stops at the first
            // hit. painted comes first in the test because it also rejects places outside the
            // picture, which pixel must not be asked for. Figure pixels that already have the
            // line's colour do not count, so a dark edge gets no second line.
            bool near = false;
            for (int dy = -width; dy <= width && !near; ++dy)
                for (int dx = -width; dx <= width && !near; ++dx)
                    near = painted(x + dx, y + dy) && figure.pixel(x + dx, y + dy) != colour;
            if (near) put(result, x, y, colour);
        }
    figure = std::move(result);
}

// Alpha is either 0 or 255, so pixels are replaced whole and nothing is blended.
void cover(RgbaImage& out, const RgbaImage& figure) {
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            if ((figure.pixel(x, y) & 0xFF) != 0) put(out, x, y, figure.pixel(x, y));
}

RgbaImage to_rgba(const shooter_data::IndexedImage& image,
                  const shooter_data::GamePalette& palette) {
    RgbaImage out{
        image.width(), image.height(),
        std::vector<std::uint8_t>(static_cast<std::size_t>(image.width()) * image.height() * 4, 0)};
    // The buffer starts all zero, so a skipped number keeps alpha 0; without the test, rgba_of
    // would turn 255 into colour 15.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.at(x, y) < 16) put(out, x, y, rgba_of(palette, image.at(x, y)));
    return out;
}

}  // namespace icons
