// The 1 MiB real-mode address space. Conventional memory is plain RAM; the window
// 0xA0000-0xAFFFF is routed to the VGA (through its latches and write modes).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/far_pointer.h"

namespace pc {

// What a device mapped into the A000 window implements.
class VideoWindow {
  public:
    virtual ~VideoWindow() = default;
    virtual std::uint8_t read_byte(std::uint16_t offset) = 0;
    virtual void write_byte(std::uint16_t offset, std::uint8_t value) = 0;
    // A string move inside the window (REP MOVSB): each byte read, then written, in
    // increasing order. Devices may do the same thing faster.
    virtual void move_bytes(std::uint16_t dst, std::uint16_t src, std::uint16_t count) {
        for (unsigned i = 0; i < count; ++i)
            write_byte(static_cast<std::uint16_t>(dst + i),
                       read_byte(static_cast<std::uint16_t>(src + i)));
    }
};

class Memory {
  public:
    static constexpr std::uint32_t kSize = 1u << 20;
    static constexpr std::uint32_t kVideoBase = 0xA0000;
    static constexpr std::uint32_t kVideoEnd = 0xB0000;

    Memory();

    void map_video(VideoWindow* window) { video_ = window; }

    std::uint8_t read8(std::uint32_t linear);
    void write8(std::uint32_t linear, std::uint8_t value);
    std::uint16_t read16(std::uint32_t linear);
    void write16(std::uint32_t linear, std::uint16_t value);
    std::uint32_t read32(std::uint32_t linear);
    void write32(std::uint32_t linear, std::uint32_t value);
    // REP MOVSB: `count` bytes from src to dst, byte after byte, offsets wrapping inside
    // their segments.
    void move(FarPtr dst, FarPtr src, std::uint16_t count);

    // Direct access to conventional RAM (not the video window): `size` bytes from
    // `linear`, clamped to the end of the address space.
    std::span<std::uint8_t> ram(std::uint32_t linear, std::uint32_t size);

    // Raw RAM, for devices such as the DMA controller.
    std::uint8_t* data() { return ram_.data(); }

  private:
    std::vector<std::uint8_t> ram_;
    VideoWindow* video_ = nullptr;
};

// The far heap of the run-time library: paragraph-aligned blocks of conventional
// memory between the program and the video memory, first fit.
class FarHeap {
  public:
    static constexpr std::uint16_t kFirstSegment = 0x1800;
    static constexpr std::uint16_t kEndSegment = 0xA000;

    // Null when there is not enough memory.
    FarPtr allocate(std::uint32_t bytes);
    void release(FarPtr p);
    std::uint32_t bytes_free() const;

  private:
    struct Block {
        std::uint16_t seg;
        std::uint32_t paragraphs;
    };
    std::vector<Block> used_;  // sorted by segment
};

}  // namespace pc
