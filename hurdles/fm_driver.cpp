// The FM music driver: MIDI-style channel calls turned into OPL2 register writes.
#include "hurdles/fm_driver.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/pc.h"

namespace hurdles {

std::uint16_t ct_io_addx = 0x220;
std::uint16_t ct_int_num = 7;
std::uint16_t wCardID = 0;

namespace {

constexpr int kBankBytes = kInstrumentCount * kInstrumentRecord;
// The chip needs 3.3 us after an address write and 23 us after a data write before the
// next access; real drivers read the status register 6 and 35 times to wait that long.
constexpr int kReadsAfterAddress = 6;
constexpr int kReadsAfterData = 35;
// A key-off with the fastest release takes the envelope to silence in under 2 ms.
constexpr unsigned kReleaseWaitMs = 5;

constexpr double kChipClock = 49716.0;  // the sample rate of the chip, in Hz
constexpr std::uint16_t kMaxFnum = 1023;
constexpr std::uint8_t kMaxLevel = 0x3F;
constexpr std::uint8_t kKeyOn = 0x20;

// Register offsets of the modulator of each voice; its carrier is 3 further.
constexpr std::array<std::uint8_t, kFmVoices> kModulatorSlot{0, 1, 2, 8, 9, 10, 16, 17, 18};
constexpr std::uint8_t kCarrierOffset = 3;

struct Voice {
    std::uint8_t channel = 0;
    std::uint8_t note = 0;
    bool sounding = false;
    std::uint32_t started = 0;         // order of the note-on that took the voice
    std::uint32_t released = 0;        // order of the key-off that freed it
    int instrument = -1;               // the record loaded into the operators (-1 none)
    std::uint8_t block_fnum_high = 0;  // register 0xB0 without the key-on bit
};

// The driver's own state, kept inside it as a linked-in library keeps its data: the bank
// it was given, each channel's program and the voices. sbfd_init and sbfd_reset start it
// afresh.
struct Driver {
    std::array<std::uint8_t, kBankBytes> bank{};
    std::array<std::uint8_t, kFmChannels> program{};
    std::array<Voice, kFmVoices> voices{};
    std::uint32_t order = 0;
};
Driver driver;

std::uint16_t address_port() {
    return static_cast<std::uint16_t>(ct_io_addx + 8);
}

void write_register(std::uint8_t reg, std::uint8_t value) {
    const std::uint16_t address = address_port();
    pc::outportb(address, reg);
    for (int i = 0; i < kReadsAfterAddress; ++i) pc::inportb(address);
    pc::outportb(static_cast<std::uint16_t>(address + 1), value);
    for (int i = 0; i < kReadsAfterData; ++i) pc::inportb(address);
}

struct Pitch {
    std::uint16_t fnum;
    std::uint8_t block;
};

// f = fnum * 49 716 / 2^(20 - block), with the smallest block that fits fnum in 10 bits.
Pitch pitch_of(std::uint8_t note) {
    const int n = std::min<int>(note, 127);
    const double hz = 440.0 * std::exp2((n - 69) / 12.0);
    for (int block = 0; block <= 7; ++block) {
        const long fnum = std::lround(hz * std::exp2(20 - block) / kChipClock);
        if (fnum <= kMaxFnum)
            return {static_cast<std::uint16_t>(fnum), static_cast<std::uint8_t>(block)};
    }
    return {kMaxFnum, 7};
}

// Attenuation of a velocity in 0.75 dB steps: 40 * log10(127 / v) dB.
int velocity_steps(std::uint8_t velocity) {
    const int v = std::clamp<int>(velocity, 1, 127);
    return static_cast<int>(std::lround(40.0 * std::log10(127.0 / v) / 0.75));
}

std::uint8_t scaled_level(std::uint8_t level_register, int steps) {
    const int level = std::min<int>((level_register & kMaxLevel) + steps, kMaxLevel);
    return static_cast<std::uint8_t>((level_register & 0xC0) | level);
}

const std::uint8_t* record_of(int program) {
    return driver.bank.data() + program * kInstrumentRecord;
}

void load_instrument(int v, int program) {
    const std::uint8_t* r = record_of(program);
    const auto mod = kModulatorSlot[static_cast<std::size_t>(v)];
    const auto car = static_cast<std::uint8_t>(mod + kCarrierOffset);
    write_register(static_cast<std::uint8_t>(0x20 + mod), r[kModCharacter]);
    write_register(static_cast<std::uint8_t>(0x20 + car), r[kCarCharacter]);
    write_register(static_cast<std::uint8_t>(0x40 + mod), r[kModLevel]);
    write_register(static_cast<std::uint8_t>(0x40 + car), r[kCarLevel]);
    write_register(static_cast<std::uint8_t>(0x60 + mod), r[kModAttackDecay]);
    write_register(static_cast<std::uint8_t>(0x60 + car), r[kCarAttackDecay]);
    write_register(static_cast<std::uint8_t>(0x80 + mod), r[kModSustainRelease]);
    write_register(static_cast<std::uint8_t>(0x80 + car), r[kCarSustainRelease]);
    write_register(static_cast<std::uint8_t>(0xE0 + mod), r[kModWave] & 0x03);
    write_register(static_cast<std::uint8_t>(0xE0 + car), r[kCarWave] & 0x03);
    write_register(static_cast<std::uint8_t>(0xC0 + v), r[kFeedbackConnection] & 0x0F);
    driver.voices[static_cast<std::size_t>(v)].instrument = program;
}

void set_levels(int v, int program, std::uint8_t velocity) {
    const std::uint8_t* r = record_of(program);
    const auto mod = kModulatorSlot[static_cast<std::size_t>(v)];
    const auto car = static_cast<std::uint8_t>(mod + kCarrierOffset);
    const int steps = velocity_steps(velocity);
    write_register(static_cast<std::uint8_t>(0x40 + car), scaled_level(r[kCarLevel], steps));
    if (r[kFeedbackConnection] & 0x01)
        write_register(static_cast<std::uint8_t>(0x40 + mod), scaled_level(r[kModLevel], steps));
}

void key_off(int v) {
    Voice& voice = driver.voices[static_cast<std::size_t>(v)];
    write_register(static_cast<std::uint8_t>(0xB0 + v), voice.block_fnum_high);
    voice.sounding = false;
    voice.released = ++driver.order;
}

// A voice for a new note: the one already sounding it, else a free one (silent longest),
// else the one sounding longest, which is keyed off first.
int allocate(std::uint8_t channel, std::uint8_t note) {
    int chosen = -1;
    for (int v = 0; v < kFmVoices; ++v) {
        const Voice& voice = driver.voices[static_cast<std::size_t>(v)];
        if (voice.sounding && voice.channel == channel && voice.note == note) return v;
    }
    for (int v = 0; v < kFmVoices; ++v) {
        const Voice& voice = driver.voices[static_cast<std::size_t>(v)];
        if (voice.sounding) continue;
        if (chosen < 0 || voice.released < driver.voices[static_cast<std::size_t>(chosen)].released)
            chosen = v;
    }
    if (chosen >= 0) return chosen;
    chosen = 0;
    for (int v = 1; v < kFmVoices; ++v) {
        if (driver.voices[static_cast<std::size_t>(v)].started <
            driver.voices[static_cast<std::size_t>(chosen)].started)
            chosen = v;
    }
    return chosen;
}

// Every operator to full attenuation and the fastest release, every voice keyed off, and
// time for the envelopes to run out; then zero into every register of the chip.
void silence_and_clear() {
    for (int v = 0; v < kFmVoices; ++v) {
        const auto mod = kModulatorSlot[static_cast<std::size_t>(v)];
        for (std::uint8_t slot : {mod, static_cast<std::uint8_t>(mod + kCarrierOffset)}) {
            write_register(static_cast<std::uint8_t>(0x40 + slot), kMaxLevel);
            write_register(static_cast<std::uint8_t>(0x80 + slot), 0xFF);
        }
        write_register(static_cast<std::uint8_t>(0xB0 + v), 0x00);
    }
    pc::delay(kReleaseWaitMs);
    constexpr std::array<std::uint8_t, 5> kSingles{0x01, 0x02, 0x03, 0x04, 0x08};
    for (std::uint8_t reg : kSingles) write_register(reg, 0x00);
    for (int base : {0x20, 0x40, 0x60, 0x80, 0xE0}) {
        for (int slot = 0; slot < 0x16; ++slot) {
            if ((slot & 7) < 6) write_register(static_cast<std::uint8_t>(base + slot), 0x00);
        }
    }
    for (int base : {0xA0, 0xB0, 0xC0}) {
        for (int v = 0; v < kFmVoices; ++v)
            write_register(static_cast<std::uint8_t>(base + v), 0x00);
    }
    write_register(0xBD, 0x00);
    driver.voices = {};
    driver.program = {};
    driver.order = 0;
}

}  // namespace

void sbfd_init() {
    silence_and_clear();
    write_register(0x01, 0x20);  // waveform select enabled
}

void sbfd_instrument(std::span<const std::uint8_t> instruments) {
    driver.bank = {};
    const std::size_t n = std::min<std::size_t>(instruments.size(), driver.bank.size());
    std::copy_n(instruments.begin(), n, driver.bank.begin());
    for (Voice& voice : driver.voices) voice.instrument = -1;
}

void sbfd_program_change(std::uint8_t channel, std::uint8_t program) {
    if (program >= kInstrumentCount) return;
    driver.program[channel & 0x0F] = program;
}

void sbfd_note_on(std::uint8_t channel, std::uint8_t note, std::uint8_t velocity) {
    channel &= 0x0F;
    if (velocity == 0) {
        sbfd_note_off(channel, note, 0);
        return;
    }
    const int v = allocate(channel, note);
    Voice& voice = driver.voices[static_cast<std::size_t>(v)];
    if (voice.sounding) key_off(v);
    const int program = driver.program[channel];
    if (voice.instrument != program) load_instrument(v, program);
    set_levels(v, program, velocity);
    const Pitch p = pitch_of(note);
    voice.block_fnum_high = static_cast<std::uint8_t>(p.block << 2 | p.fnum >> 8);
    write_register(static_cast<std::uint8_t>(0xA0 + v), static_cast<std::uint8_t>(p.fnum));
    write_register(static_cast<std::uint8_t>(0xB0 + v), voice.block_fnum_high | kKeyOn);
    voice.channel = channel;
    voice.note = note;
    voice.sounding = true;
    voice.started = ++driver.order;
}

void sbfd_note_off(std::uint8_t channel, std::uint8_t note, std::uint8_t /*velocity*/) {
    channel &= 0x0F;
    for (int v = 0; v < kFmVoices; ++v) {
        const Voice& voice = driver.voices[static_cast<std::size_t>(v)];
        if (voice.sounding && voice.channel == channel && voice.note == note) key_off(v);
    }
}

void sbfd_music_off() {
    for (int v = 0; v < kFmVoices; ++v) key_off(v);
}

void sbfd_off_music() {
    sbfd_music_off();
}

void sbfd_reset() {
    silence_and_clear();
}

}  // namespace hurdles
