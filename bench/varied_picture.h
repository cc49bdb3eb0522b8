// The picture the display benchmarks draw: mode 0x12 with every visible byte of every
// plane holding a varied pattern.
#pragma once

#include <cstdint>

#include "platform/vga.h"

inline void fill_picture(pc::Vga& vga) {
    vga.set_mode(pc::Vga::kModeGraphics);
    std::uint32_t x = 12345;
    for (int p = 0; p < pc::Vga::kPlanes; ++p) {
        for (int offset = 0; offset < pc::Vga::kVisibleBytes; ++offset) {
            x = x * 1103515245u + 12345u;
            vga.set_plane_byte(p, static_cast<std::uint16_t>(offset),
                               static_cast<std::uint8_t>(x >> 16));
        }
    }
}
