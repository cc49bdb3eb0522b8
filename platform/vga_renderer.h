// Turns the VGA's visible picture into a 640x480 true-colour frame for the host.
//
// Pixel format: one std::uint32_t per pixel whose bytes in memory are R, G, B, A (alpha
// 255), i.e. SDL_PIXELFORMAT_RGBA32 (SDL_PIXELFORMAT_ABGR8888 on a little-endian host).
// Rows are top to bottom, 640 pixels each, no padding. Each 6-bit DAC component c
// becomes the 8-bit (c << 2) | (c >> 4), so 63 gives 255 and 0 gives 0.
//
// The frame is incremental: render() converts only the rows the VGA marked since the
// previous call, and every row when the 16 colours shown changed, so the caller passes
// the same frame buffer every time (after handing it a fresh buffer, call invalidate()).
// A call that finds nothing changed writes nothing and returns false; the host then has
// nothing to upload. Two conversions give the same pixels: on processors with AVX2 sixteen
// byte columns of the four planes are turned into 128 colour numbers at once (a transpose of
// 8x8 bit blocks) and each colour number picks its red, green and blue from 16-entry tables;
// elsewhere by table: a plane byte expands to eight pixel nibbles, and each pair of nibbles
// looks up two finished pixels.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <span>

#include "platform/vga.h"

namespace pc {

class VgaRenderer {
  public:
    enum class Conversion { fastest, portable };

    static constexpr int kWidth = Vga::kWidth;
    static constexpr int kHeight = Vga::kHeight;
    static constexpr std::size_t kFramePixels = static_cast<std::size_t>(kWidth) * kHeight;

    static constexpr std::uint32_t rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        if constexpr (std::endian::native == std::endian::little) {
            return r | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16 |
                   0xFF000000u;
        } else {
            return static_cast<std::uint32_t>(r) << 24 | static_cast<std::uint32_t>(g) << 16 |
                   static_cast<std::uint32_t>(b) << 8 | 0xFFu;
        }
    }
    static constexpr std::uint8_t dac_to_8bit(std::uint8_t c) {
        return static_cast<std::uint8_t>((c << 2) | (c >> 4));
    }
    static constexpr std::uint32_t rgba(const VgaDac::Entry& e) {
        return rgba(dac_to_8bit(e.r), dac_to_8bit(e.g), dac_to_8bit(e.b));
    }

    // `portable` keeps to the table conversion on every processor; `fastest` takes the wide
    // one where the processor has it.
    explicit VgaRenderer(Conversion conversion = Conversion::fastest);
    // True when render() uses the wide conversion.
    bool wide() const { return wide_; }

    // Brings `frame` (at least kFramePixels) up to date with the VGA and clears the VGA's
    // change marks. Returns true when the frame or the overscan colour changed.
    // Throws std::invalid_argument when the frame is too small.
    bool render(Vga& vga, std::span<std::uint32_t> frame);
    // The colour of the border around the picture, as of the last render().
    std::uint32_t overscan_rgba() const { return overscan_; }
    // Makes the next render() convert every row.
    void invalidate() { valid_ = false; }

  private:
    struct PixelPair {
        std::uint32_t left, right;
    };
    void convert_row(const Vga& vga, int y, std::uint32_t* out) const;

    std::array<std::uint32_t, 16> colours_{};
    std::array<PixelPair, 256> pairs_{};
    // colours_ split into their bytes: red, green, blue of colour c at [0][c], [1][c], [2][c].
    alignas(16) std::array<std::array<std::uint8_t, 16>, 3> channels_{};
    bool wide_ = false;
    std::uint32_t overscan_ = rgba(0, 0, 0);
    bool valid_ = false;
};

}  // namespace pc
