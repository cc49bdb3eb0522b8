#include "platform/vga_renderer.h"

#include <cstring>
#include <stdexcept>

namespace pc {

namespace {

// A plane byte spread over eight nibbles: bit 7 (the leftmost pixel) goes to nibble 0,
// bit 6 to nibble 1, and so on, each to the nibble bit of the plane number. ORing the
// four planes' expansions gives the eight pixel values of a byte column, leftmost in the
// lowest nibble.
constexpr std::array<std::array<std::uint32_t, 256>, Vga::kPlanes> make_expansion() {
    std::array<std::array<std::uint32_t, 256>, Vga::kPlanes> table{};
    for (int plane = 0; plane < Vga::kPlanes; ++plane) {
        for (int b = 0; b < 256; ++b) {
            std::uint32_t v = 0;
            for (int i = 0; i < 8; ++i) {
                if (b & (0x80 >> i)) v |= 1u << (4 * i + plane);
            }
            table[plane][b] = v;
        }
    }
    return table;
}
constexpr auto kExpansion = make_expansion();

}  // namespace

void VgaRenderer::convert_row(const Vga& vga, int y, std::uint32_t* out) const {
    const std::size_t start = static_cast<std::size_t>(y) * Vga::kBytesPerRow;
    const std::uint8_t* p0 = vga.plane(0).data() + start;
    const std::uint8_t* p1 = vga.plane(1).data() + start;
    const std::uint8_t* p2 = vga.plane(2).data() + start;
    const std::uint8_t* p3 = vga.plane(3).data() + start;
    for (int column = 0; column < Vga::kBytesPerRow; ++column) {
        const std::uint32_t nibbles = kExpansion[0][p0[column]] | kExpansion[1][p1[column]] |
                                      kExpansion[2][p2[column]] | kExpansion[3][p3[column]];
        std::memcpy(out + 0, &pairs_[nibbles & 0xFF], sizeof(PixelPair));
        std::memcpy(out + 2, &pairs_[(nibbles >> 8) & 0xFF], sizeof(PixelPair));
        std::memcpy(out + 4, &pairs_[(nibbles >> 16) & 0xFF], sizeof(PixelPair));
        std::memcpy(out + 6, &pairs_[nibbles >> 24], sizeof(PixelPair));
        out += 8;
    }
}

bool VgaRenderer::render(Vga& vga, std::span<std::uint32_t> frame) {
    if (frame.size() < kFramePixels) throw std::invalid_argument("vga renderer: frame too small");

    bool all_rows = !valid_;
    bool border_changed = !valid_;
    if (vga.palette_changed() || !valid_) {
        const std::uint32_t overscan = rgba(vga.dac_entry(vga.overscan_dac_index()));
        std::array<std::uint32_t, 16> colours{};
        for (int c = 0; c < 16; ++c) {
            if (vga.shows_planes()) {
                colours[c] =
                    rgba(vga.dac_entry(vga.display_dac_index(static_cast<std::uint8_t>(c))));
            } else {
                colours[c] = vga.text_mode() ? rgba(0, 0, 0) : overscan;
            }
        }
        if (colours != colours_ || !valid_) {
            colours_ = colours;
            for (int i = 0; i < 256; ++i)
                pairs_[i] = PixelPair{colours_[i & 0x0F], colours_[i >> 4]};
            all_rows = true;
        }
        if (overscan != overscan_) border_changed = true;
        overscan_ = overscan;
    }

    bool wrote = false;
    if (all_rows || vga.any_row_dirty()) {
        for (int y = 0; y < kHeight; ++y) {
            if (!all_rows && !vga.row_dirty(y)) continue;
            convert_row(vga, y, frame.data() + static_cast<std::size_t>(y) * kWidth);
            wrote = true;
        }
    }
    vga.clear_changes();
    valid_ = true;
    return wrote || border_changed;
}

}  // namespace pc
