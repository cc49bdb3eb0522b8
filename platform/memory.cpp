/*
 * Routes accesses to the 1 MiB address space and hands out far-heap blocks. Byte accesses wrap at
 * 1 MiB and choose between RAM and the video window; wider ones are built from them, apart from a
 * shortcut for RAM reads. The heap's list of used blocks lives outside the emulated memory.
 */
#include "platform/memory.h"

#include <algorithm>

namespace pc {

Memory::Memory() : ram_(kSize, 0) {}

std::uint8_t Memory::read8(std::uint32_t linear) {
    linear &= kSize - 1;
    if (linear >= kVideoBase && linear < kVideoEnd) {
        return video_ ? video_->read_byte(static_cast<std::uint16_t>(linear - kVideoBase)) : 0xFF;
    }
    return ram_[linear];
}

void Memory::write8(std::uint32_t linear, std::uint8_t value) {
    linear &= kSize - 1;
    if (linear >= kVideoBase && linear < kVideoEnd) {
        if (video_) video_->write_byte(static_cast<std::uint16_t>(linear - kVideoBase), value);
        return;
    }
    ram_[linear] = value;
}

std::uint16_t Memory::read16(std::uint32_t linear) {
    linear &= kSize - 1;
    // 0x9FFFE is the last address to take the shortcut. From 0x9FFFF on each byte is routed by
    // itself, so a word may straddle the window's edge or wrap from 0xFFFFF to 0.
    if (linear + 1 < kVideoBase) {  // both bytes in conventional memory
        return static_cast<std::uint16_t>(ram_[linear] | (ram_[linear + 1] << 8));
    }
    return static_cast<std::uint16_t>(read8(linear) | (read8(linear + 1) << 8));
}

void Memory::write16(std::uint32_t linear, std::uint16_t value) {
    write8(linear, static_cast<std::uint8_t>(value));
    write8(linear + 1, static_cast<std::uint8_t>(value >> 8));
}

std::uint32_t Memory::read32(std::uint32_t linear) {
    return read16(linear) | (static_cast<std::uint32_t>(read16(linear + 2)) << 16);
}

void Memory::write32(std::uint32_t linear, std::uint32_t value) {
    write16(linear, static_cast<std::uint16_t>(value));
    write16(linear + 2, static_cast<std::uint16_t>(value >> 16));
}

void Memory::move(FarPtr dst, FarPtr src, std::uint16_t count) {
    const std::uint32_t d = dst.linear();
    const std::uint32_t s = src.linear();
    // The window's own move gets plain window offsets and knows no segments, so it is used when
    // neither far offset wraps. A dst.off of 0xFFF0 with count 0x20 reaches 0x10010 and takes the
    // loop below.
    const bool in_window = video_ && d >= kVideoBase && s >= kVideoBase && d + count <= kVideoEnd &&
                           s + count <= kVideoEnd && dst.off + count <= 0x10000u &&
                           src.off + count <= 0x10000u;
    if (in_window) {
        video_->move_bytes(static_cast<std::uint16_t>(d - kVideoBase),
                           static_cast<std::uint16_t>(s - kVideoBase), count);
        return;
    }
    for (unsigned i = 0; i < count; ++i)
        write8((dst + static_cast<int>(i)).linear(), read8((src + static_cast<int>(i)).linear()));
}

std::span<std::uint8_t> Memory::ram(std::uint32_t linear, std::uint32_t size) {
    linear &= kSize - 1;
    const std::uint32_t n = std::min(size, kSize - linear);
    return {ram_.data() + linear, n};
}

// Walks the sorted blocks, with start at the end of the previous one, to the first gap wide
// enough; 17 bytes need 2 paragraphs. The iterator then marks the insertion point that keeps the
// list sorted. A request for 0 bytes still takes a paragraph, so no two blocks share a segment.
FarPtr FarHeap::allocate(std::uint32_t bytes) {
    if (bytes == 0) bytes = 1;
    const std::uint32_t paras = (bytes + 15) / 16;
    std::uint32_t start = kFirstSegment;
    auto it = used_.begin();
    for (; it != used_.end(); ++it) {
        if (it->seg - start >= paras) break;
        start = it->seg + it->paragraphs;
    }
    if (start + paras > kEndSegment) return FarPtr{};
    used_.insert(it, Block{static_cast<std::uint16_t>(start), paras});
    return FarPtr{static_cast<std::uint16_t>(start), 0};
}

// A pointer that is not the start of a used block is ignored.
void FarHeap::release(FarPtr p) {
    auto it = std::find_if(used_.begin(), used_.end(),
                           [&](const Block& b) { return b.seg == p.seg && p.off == 0; });
    if (it != used_.end()) used_.erase(it);
}

// Adds up all gaps, so a single allocation of this size may still fail. An empty heap gives 0x8800
// * 16 = 557056 bytes.
std::uint32_t FarHeap::bytes_free() const {
    std::uint32_t used = 0;
    for (const Block& b : used_) used += b.paragraphs;
    return (kEndSegment - kFirstSegment - used) * 16;
}

}  // namespace pc
