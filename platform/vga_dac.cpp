/*
 * Holds the colour table behind byte-wide ports. Reads and writes have separate indices but share
 * one component counter, so setting either index restarts the cycle for both.
 */
#include "platform/vga_dac.h"

namespace pc {

void VgaDac::set_read_index(std::uint8_t index) {
    read_index_ = index;
    component_ = 0;
    reading_ = true;
}

void VgaDac::set_write_index(std::uint8_t index) {
    write_index_ = index;
    component_ = 0;
    reading_ = false;
}

bool VgaDac::write_data(std::uint8_t value) {
    // Masked before the comparison below, so writing 0x7F over a stored 0x3F counts as no change.
    holding_[component_] = value & 0x3F;
    if (++component_ < 3) return false;
    component_ = 0;
    const Entry e{holding_[0], holding_[1], holding_[2]};
    Entry& slot = entries_[write_index_++];
    const bool changed = slot != e;
    slot = e;
    return changed;
}

std::uint8_t VgaDac::read_data() {
    const Entry& e = entries_[read_index_];
    const std::uint8_t value = component_ == 0 ? e.r : component_ == 1 ? e.g : e.b;
    // The entry stays selected until blue has been read; the 8-bit index then wraps by itself.
    if (++component_ == 3) {
        component_ = 0;
        ++read_index_;
    }
    return value;
}

bool VgaDac::set_pixel_mask(std::uint8_t mask) {
    const bool changed = mask != pixel_mask_;
    pixel_mask_ = mask;
    return changed;
}

void VgaDac::reset(const std::array<Entry, kEntries>& table) {
    entries_ = table;
    holding_ = {};
    read_index_ = 0;
    write_index_ = 0;
    component_ = 0;
    reading_ = false;
    pixel_mask_ = 0xFF;
}

}  // namespace pc
