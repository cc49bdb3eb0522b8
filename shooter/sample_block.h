// The 526-byte record of a loaded sample, kept in conventional memory (the DMA controller
// reads the sample bytes from there, the timer service reads the whole buffer).
//
// Block chain (Sound Blaster, no sound), one record per 512 sample bytes:
//   0   4    not used
//   4   512  sample bytes
//   516 1    1 in the first block of a sample, 0 in the others
//   517 2    number of sample bytes in this block (1-512)
//   519 1    DMA page: bits 16-23 of the physical address of byte 4
//   520 2    DMA offset: bits 0-15 of that address
//   522 4    far pointer to the next block, 0 in the last
// Whole buffer (PC speaker, parallel port): a far pointer at 0 to the whole sample and
// its length at 517.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace shooter::sample_block {

inline constexpr std::uint16_t kSize = 526;
inline constexpr std::uint16_t kBuffer = 0;
inline constexpr std::uint16_t kData = 4;
inline constexpr std::uint16_t kDataBytes = 512;
inline constexpr std::uint16_t kFirst = 516;
inline constexpr std::uint16_t kLength = 517;
inline constexpr std::uint16_t kPage = 519;
inline constexpr std::uint16_t kOffset = 520;
inline constexpr std::uint16_t kNext = 522;

// A far pointer as stored in memory: offset word, then segment word.
inline pc::FarPtr read_far(pc::FarPtr at) {
    return pc::FarPtr{pc::peek(at + 2), pc::peek(at)};
}
inline void write_far(pc::FarPtr at, pc::FarPtr value) {
    pc::poke(at, value.off);
    pc::poke(at + 2, value.seg);
}

inline std::uint16_t length(pc::FarPtr block) {
    return pc::peek(block + kLength);
}
inline pc::FarPtr next(pc::FarPtr block) {
    return read_far(block + kNext);
}
inline pc::FarPtr buffer(pc::FarPtr record) {
    return read_far(record + kBuffer);
}

}  // namespace shooter::sample_block
