// A real-mode far pointer: segment and offset, physical address = segment * 16 + offset.
#pragma once

#include <cstdint>

namespace pc {

struct FarPtr {
    std::uint16_t seg = 0;
    std::uint16_t off = 0;

    constexpr std::uint32_t linear() const {
        return ((static_cast<std::uint32_t>(seg) << 4) + off) & 0xFFFFF;
    }
    constexpr bool is_null() const { return seg == 0 && off == 0; }
    // Pointer arithmetic on the offset only, as a far (not huge) pointer does.
    constexpr FarPtr operator+(int n) const {
        return FarPtr{seg, static_cast<std::uint16_t>(off + n)};
    }
    constexpr std::uint32_t packed() const { return (static_cast<std::uint32_t>(seg) << 16) | off; }
    static constexpr FarPtr from_packed(std::uint32_t v) {
        return FarPtr{static_cast<std::uint16_t>(v >> 16), static_cast<std::uint16_t>(v)};
    }
    friend constexpr bool operator==(FarPtr a, FarPtr b) {
        return a.seg == b.seg && a.off == b.off;
    }
};

}  // namespace pc
