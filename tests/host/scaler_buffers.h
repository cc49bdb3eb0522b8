// What the tests of the picture scalers share: frames whose pixels can be told apart, and
// buffers of 32-bit pixels to draw into, every pixel a sentinel until something is drawn
// there.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ios>
#include <vector>

#include "host/window/letterbox.h"
#include "host/window/picture_scaler.h"
#include "platform/vga_renderer.h"

namespace pc::host::testing {

inline constexpr std::uint32_t kSentinel = 0x5A5A5A5A;

using Frame = std::vector<std::uint32_t>;

inline Frame flat_frame(std::uint32_t pixel) {
    return Frame(VgaRenderer::kFramePixels, pixel);
}

// Every pixel tells where it is: red x % 256, green y % 256, blue x / 256 * 16 + y / 256.
inline Frame numbered_frame() {
    Frame f(VgaRenderer::kFramePixels);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            f[static_cast<std::size_t>(y) * 640 + x] =
                VgaRenderer::rgba(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                  static_cast<std::uint8_t>(x / 256 * 16 + y / 256));
    return f;
}

// Black with 1-pixel white lines on every 16th row and column, and the frame's outermost
// rows and columns white too.
inline Frame grid_frame() {
    Frame f(VgaRenderer::kFramePixels, VgaRenderer::rgba(0, 0, 0));
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (x % 16 == 0 || y % 16 == 0 || x == 639 || y == 479)
                f[static_cast<std::size_t>(y) * 640 + x] = VgaRenderer::rgba(255, 255, 255);
    return f;
}

// A w x h buffer of 32-bit pixels, rows `pad` pixels longer than the picture, all sentinel.
struct Buffer {
    Buffer(int w, int h, int pad = 0)
        : w(w), h(h), stride(w + pad), pixels(static_cast<std::size_t>(stride) * h, kSentinel) {}
    PixelBuffer view() {
        return {pixels.data(), stride * static_cast<int>(sizeof(std::uint32_t)), w, h};
    }
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * stride + x];
    }
    int w, h, stride;
    std::vector<std::uint32_t> pixels;
};

inline bool contains(const Rect& r, int x, int y) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

// Every pixel of `buf`, its rows' padding too, holds `expected(x, y)` inside `drawn` and
// the sentinel outside it; the first that does not fails the test.
template <typename Expected>
void expect_only_in(const Buffer& buf, const Rect& drawn, Expected expected) {
    for (int y = 0; y < buf.h; ++y)
        for (int x = 0; x < buf.stride; ++x) {
            const std::uint32_t want = contains(drawn, x, y) ? expected(x, y) : kSentinel;
            if (buf.at(x, y) != want) {
                ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << buf.at(x, y)
                              << " instead of " << want;
                return;
            }
        }
}

}  // namespace pc::host::testing
