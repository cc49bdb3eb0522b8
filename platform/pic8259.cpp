#include "platform/pic8259.h"

#include <bit>

namespace pc {

std::uint8_t Pic8259Pair::acknowledge_cascade() {
    Chip& s = chip_[1];
    const int sl = candidate(1);
    if (sl < 0) {  // spurious: the slave answers with its line 7
        sync_outputs();
        return static_cast<std::uint8_t>(s.vector_base + 7);
    }
    s.isr |= static_cast<std::uint8_t>(1u << sl);
    s.irr &= static_cast<std::uint8_t>(~(1u << sl));
    sync_outputs();
    return static_cast<std::uint8_t>(s.vector_base + sl);
}

std::uint8_t Pic8259Pair::read(std::uint16_t port) const {
    const int chip = (port & 0x80) ? 1 : 0;
    const Chip& c = chip_[chip];
    if (port & 1) return c.imr;
    return c.read_isr ? c.isr : c.irr;
}

void Pic8259Pair::command(int chip, std::uint8_t value) {
    Chip& c = chip_[chip];
    if (value & 0x10) {  // ICW1: start initialisation
        c.icw_step = 2;
        c.icw4_needed = (value & 0x01) != 0;
        c.imr = 0;
        c.isr = 0;
        c.irr = 0;
        return;
    }
    if ((value & 0x18) == 0x08) {  // OCW3
        if (value & 0x02) c.read_isr = (value & 0x01) != 0;
        return;
    }
    // OCW2 (the non-specific end-of-interrupt never comes here: write() takes it)
    if (value >> 5 == 3) {  // specific EOI
        c.isr &= static_cast<std::uint8_t>(~(1u << (value & 7)));
    }
}

void Pic8259Pair::write_register(std::uint16_t port, std::uint8_t value) {
    const int chip = (port & 0x80) ? 1 : 0;
    Chip& c = chip_[chip];
    if ((port & 1) == 0) {
        command(chip, value);
    } else if (c.icw_step == 2) {
        c.vector_base = static_cast<std::uint8_t>(value & 0xF8);
        c.icw_step = 3;
    } else if (c.icw_step == 3) {
        c.icw_step = c.icw4_needed ? 4 : 0;
    } else if (c.icw_step == 4) {
        c.icw_step = 0;
    } else {
        c.imr = value;
    }
    // An initialisation of the master clears its request for the slave's line as well.
    const bool initialised = (port & 1) == 0 && (value & 0x10) != 0;
    sync_after_change_of(initialised ? 1 : chip);
}

}  // namespace pc
