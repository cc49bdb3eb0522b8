// INS.INS from its text source: 48 instruments, each the register values of the OPL2's two
// operators and the feedback/connection register in a 16-byte record (docs/data-formats.md).
//
// The source, one block per instrument:
//
//   program 1 bell
//     mod mult=7 level=26 attack=15 decay=5 sustain=6 release=5
//     car mult=2 attack=15 decay=4 sustain=5 release=5
//     feedback=0 fm
//
// Operator fields: mult (frequency multiple, register value 0-15), level (attenuation in
// 0.75 dB steps, 0-63; modulator only: the program clears the carrier's, so that velocity
// alone sets its loudness), ksl (key scale level bits 0-3), attack, decay, sustain and
// release (0-15), wave (0-3); the flags am (tremolo), vib (vibrato), sustained (the level
// holds at the sustain level until the key-off) and ksr (key scale rate). Connection: fm
// (the modulator drives the carrier) or add (both are heard).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hurdles_music {

inline constexpr int kInstruments = 48;
inline constexpr int kRecordBytes = 16;

struct Operator {
    int mult = -1;
    int level = 0;
    int ksl = 0;
    int attack = -1;
    int decay = -1;
    int sustain = -1;
    int release = -1;
    int wave = 0;
    bool am = false;
    bool vib = false;
    bool sustained = false;
    bool ksr = false;
};

struct Instrument {
    int program = -1;
    std::string name;
    Operator mod;
    Operator car;
    int feedback = -1;
    bool additive = false;
};

std::vector<Instrument> read_instruments(const std::filesystem::path& path);
std::array<std::uint8_t, kRecordBytes> instrument_record(const Instrument& instrument);
// The 768 bytes of INS.INS: the records in program order.
std::vector<std::uint8_t> instrument_bank(const std::vector<Instrument>& instruments);

}  // namespace hurdles_music
