// The VGA registers the display layer programs, by their port and index.
#pragma once

#include <cstdint>

namespace vga_port {

inline constexpr std::uint16_t kSequencerIndex = 0x3C4;
inline constexpr std::uint16_t kGraphicsIndex = 0x3CE;
inline constexpr std::uint16_t kGraphicsData = 0x3CF;
inline constexpr std::uint16_t kDacReadIndex = 0x3C7;
inline constexpr std::uint16_t kDacWriteIndex = 0x3C8;
inline constexpr std::uint16_t kDacData = 0x3C9;
inline constexpr std::uint16_t kInputStatus1 = 0x3DA;

inline constexpr std::uint8_t kVerticalRetrace = 0x08;  // bit 3 of input status 1

// Sequencer index.
inline constexpr std::uint8_t kMapMask = 2;
// Graphics controller indices.
inline constexpr std::uint8_t kSetReset = 0;
inline constexpr std::uint8_t kDataRotate = 3;
inline constexpr std::uint8_t kMode = 5;
inline constexpr std::uint8_t kBitMask = 8;

}  // namespace vga_port
