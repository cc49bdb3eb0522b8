// Our FM music driver, in place of the card maker's FM library: the seven calls that
// hurdles makes, written as a driver that runs inside the program and reaches the OPL2
// through its I/O ports. Sixteen MIDI-style channels are mapped onto the nine melodic
// voices by a voice allocator (a free voice first, else the one sounding longest).
#pragma once

#include <cstdint>

#include "platform/far_pointer.h"

namespace hurdles {

// Settings the program writes before sbfd_init: the card's base port (the FM chip is at
// base + 8 and base + 9, and also at 0x388/0x389), its interrupt line and DSP version.
extern std::uint16_t ct_io_addx;
extern std::uint16_t ct_int_num;
extern std::uint16_t wCardID;

void sbfd_init();
// The 48 instrument records of 16 bytes (docs/data-formats.md) that program changes select.
void sbfd_instrument(pc::FarPtr instruments);
void sbfd_program_change(std::uint8_t channel, std::uint8_t program);
void sbfd_note_on(std::uint8_t channel, std::uint8_t note, std::uint8_t velocity);
void sbfd_note_off(std::uint8_t channel, std::uint8_t note, std::uint8_t velocity);
// Keys off every voice (sbfd_off_music is the same entry).
void sbfd_music_off();
void sbfd_off_music();
// Clears every register of the chip: silent.
void sbfd_reset();

}  // namespace hurdles
