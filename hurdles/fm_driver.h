// Our FM music driver, in place of the card maker's FM library: the seven calls that
// hurdles makes, written as a driver that runs inside the program and reaches the OPL2
// through its I/O ports (ct_io_addx + 8: address and status, ct_io_addx + 9: data). Sixteen
// MIDI-style channels are mapped onto the nine melodic voices by a voice allocator (a free
// voice first, the one that fell silent longest ago; else the one sounding longest).
//
// Note n sounds at 440 * 2^((n - 69) / 12) Hz: the F-number and block come from the chip's
// formula f = fnum * 49 716 / 2^(20 - block), with the smallest block that keeps the
// F-number within 10 bits (notes above the chip's top, about 6.2 kHz, sound at its top).
// Velocity v (1-127; above 127 counts as 127, 0 is a note-off) attenuates the carrier by
// 40 * log10(127 / v) dB on top of the instrument's level, in the chip's 0.75 dB steps
// (velocity 64: 16 steps), at most to the chip's 63; with additive connection the
// modulator, which is heard too, is attenuated alike.
#pragma once

#include <cstdint>
#include <span>

namespace hurdles {

// Settings the program writes before sbfd_init: the card's base port (the FM chip is at
// base + 8 and base + 9), its interrupt line and DSP version.
extern std::uint16_t ct_io_addx;
extern std::uint16_t ct_int_num;
extern std::uint16_t wCardID;

inline constexpr int kFmVoices = 9;
inline constexpr int kFmChannels = 16;
inline constexpr int kInstrumentCount = 48;
inline constexpr int kInstrumentRecord = 16;

// Byte positions of an instrument record (docs/data-formats.md): the register values of
// the modulator and the carrier, the feedback/connection register, then unused bytes.
enum InstrumentByte : int {
    kModCharacter = 0,  // register 0x20: AM, vibrato, sustain, key scale rate, multiple
    kCarCharacter = 1,
    kModLevel = 2,  // register 0x40: key scale level (bits 6-7), attenuation (bits 0-5)
    kCarLevel = 3,
    kModAttackDecay = 4,  // register 0x60
    kCarAttackDecay = 5,
    kModSustainRelease = 6,  // register 0x80
    kCarSustainRelease = 7,
    kModWave = 8,  // register 0xE0 (bits 0-1)
    kCarWave = 9,
    kFeedbackConnection = 10,  // register 0xC0 (bits 0-3)
};

// Silences and clears the chip, then enables the waveforms other than the sine.
void sbfd_init();
// The 48 instrument records of 16 bytes that program changes select; the driver keeps a
// copy (a shorter bank leaves the missing records zero, which do not sound).
void sbfd_instrument(std::span<const std::uint8_t> instruments);
// Later notes on the channel use instrument `program`; a program beyond the 48 records
// leaves the channel's instrument as it was.
void sbfd_program_change(std::uint8_t channel, std::uint8_t program);
void sbfd_note_on(std::uint8_t channel, std::uint8_t note, std::uint8_t velocity);
// Keys off the voice sounding `note` on `channel` (nothing when there is none).
void sbfd_note_off(std::uint8_t channel, std::uint8_t note, std::uint8_t velocity);
// Keys off every voice (sbfd_off_music is the same entry).
void sbfd_music_off();
void sbfd_off_music();
// Silences the chip and clears every register; channels go back to program 0.
void sbfd_reset();

}  // namespace hurdles
