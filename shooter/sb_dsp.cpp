/*
 * Exchanges bytes with the DSP by polling a status bit before each transfer; the polls are
 * bounded, so a card that does not answer delays the program but cannot hang it.
 */
#include "shooter/sb_dsp.h"

#include "platform/pc.h"
#include "shooter/sound_engine.h"

namespace shooter {

namespace {

constexpr int kWritePolls = 2000;
constexpr int kTimedPolls = 512;
constexpr std::uint8_t kBusy = 0x80;
constexpr std::uint8_t kDataReady = 0x80;

// Computed on every call, since sb_scan moves sb_base while probing.
std::uint16_t port(std::uint16_t offset) {
    return static_cast<std::uint16_t>(sb_base + offset);
}

bool wait_write_ready(int polls) {
    for (int i = 0; i < polls; ++i)
        if ((pc::inportb(port(dsp::kWrite)) & kBusy) == 0) return true;
    return false;
}

}  // namespace

void dsp_write(std::uint8_t value) {
    if (wait_write_ready(kWritePolls)) pc::outportb(port(dsp::kWrite), value);
}

bool dsp_write_t(std::uint8_t value) {
    if (!wait_write_ready(kTimedPolls)) return false;
    pc::outportb(port(dsp::kWrite), value);
    return true;
}

bool dsp_read_t(std::uint8_t& value) {
    for (int i = 0; i < kTimedPolls; ++i) {
        if (pc::inportb(port(dsp::kReadStatus)) & kDataReady) {
            value = pc::inportb(port(dsp::kReadData));
            return true;
        }
    }
    // On a time-out value keeps what the caller put there.
    return false;
}

}  // namespace shooter
