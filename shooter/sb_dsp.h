// The Sound Blaster's DSP as shooter reaches it: the ports at sb_base and the three ways
// of writing and reading its bytes.
#pragma once

#include <cstdint>

namespace shooter::dsp {

// Offsets from sb_base.
inline constexpr std::uint16_t kReset = 0x06;
inline constexpr std::uint16_t kFmStatus = 0x08;  // FM register select / status
inline constexpr std::uint16_t kFmData = 0x09;
inline constexpr std::uint16_t kReadData = 0x0A;
inline constexpr std::uint16_t kWrite = 0x0C;       // command/data; bit 7 = busy
inline constexpr std::uint16_t kReadStatus = 0x0E;  // bit 7 = data ready; read = acknowledge

inline constexpr std::uint8_t kSetTimeConstant = 0x40;
inline constexpr std::uint8_t kDmaOutput8 = 0x14;
inline constexpr std::uint8_t kSpeakerOn = 0xD1;
inline constexpr std::uint8_t kSpeakerOff = 0xD3;
inline constexpr std::uint8_t kIdentify = 0xE0;  // answers its argument inverted
inline constexpr std::uint8_t kVersion = 0xE1;
inline constexpr std::uint8_t kRaiseInterrupt = 0xF2;
inline constexpr std::uint8_t kResetAnswer = 0xAA;

}  // namespace shooter::dsp

namespace shooter {

// Polls the write status at most 2 000 times; a byte the DSP did not take is dropped.
void dsp_write(std::uint8_t value);
// The timed forms of the probe: at most 512 polls; false on a time-out.
bool dsp_write_t(std::uint8_t value);
bool dsp_read_t(std::uint8_t& value);

}  // namespace shooter
