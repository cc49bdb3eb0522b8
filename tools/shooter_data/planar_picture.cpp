/*
 * Splits a full-screen picture into four bit planes and joins them again. Both directions use the
 * same byte and bit position for a pixel, so a round trip returns the same colour numbers.
 */
#include "tools/shooter_data/planar_picture.h"

#include <stdexcept>

namespace shooter_data {

Planes to_planes(const IndexedImage& screen) {
    if (screen.width() != kScreenWidth || screen.height() != kScreenHeight)
        throw std::invalid_argument("a screen picture is 640x480");
    Planes planes;
    for (auto& plane : planes) plane.assign(kPlaneBytes, 0);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            // The pixel at x = 10, y = 1 is in byte 80 + 1 = 81 with mask 0x80 >> 2 = 0x20.
            const std::size_t byte = static_cast<std::size_t>(y * 80 + x / 8);
            const std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> (x % 8));
            for (int k = 0; k < 4; ++k)
                if ((screen.at(x, y) >> k) & 1) planes[static_cast<std::size_t>(k)][byte] |= mask;
        }
    return planes;
}

IndexedImage from_planes(const std::array<std::span<const std::uint8_t>, 4>& planes) {
    // Longer spans are accepted; only the first 38 400 bytes of each are read.
    for (const auto& plane : planes)
        if (plane.size() < static_cast<std::size_t>(kPlaneBytes))
            throw std::invalid_argument("a plane is 38 400 bytes");
    IndexedImage screen(kScreenWidth, kScreenHeight, 0);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const std::size_t byte = static_cast<std::size_t>(y * 80 + x / 8);
            // Counts from the low end, so x = 10 gives bit 5, the same bit as mask 0x20 above.
            const int bit = 7 - x % 8;
            int colour = 0;
            for (int k = 0; k < 4; ++k)
                colour |= ((planes[static_cast<std::size_t>(k)][byte] >> bit) & 1) << k;
            screen.set(x, y, static_cast<std::uint8_t>(colour));
        }
    return screen;
}

}  // namespace shooter_data
