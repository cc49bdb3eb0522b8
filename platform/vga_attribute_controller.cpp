/*
 * Turns the byte stream of the one port into register values, and maps pixel values to DAC indices
 * through them. write() alternates between index and data bytes and stores data through set_reg();
 * dac_index() then only reads the registers.
 */
#include "platform/vga_attribute_controller.h"

namespace pc {

namespace {

std::uint8_t implemented_bits(int index) {
    if (index < 0x10) return 0x3F;
    switch (index) {
        case VgaAttributeController::kModeControl:
            return 0xEF;
        case VgaAttributeController::kOverscan:
            return 0xFF;
        case VgaAttributeController::kColourPlaneEnable:
            return 0x3F;
        default:
            return 0x0F;  // pixel panning, colour select
    }
}

}  // namespace

bool VgaAttributeController::write(std::uint8_t value) {
    if (!expect_data_) {
        expect_data_ = true;
        index_ = value & 0x1F;
        const std::uint8_t source = value & kPaletteAddressSource;
        const bool changed = source != source_;
        source_ = source;
        return changed;
    }
    // Cleared before the checks below, so an ignored data byte still completes its pair and the
    // next byte is taken as an index.
    expect_data_ = false;
    if (index_ >= kRegisters) return false;
    if (index_ < 0x10 && display_enabled()) return false;  // palette owned by the display
    return set_reg(index_, value);
}

bool VgaAttributeController::set_reg(int index, std::uint8_t value) {
    const std::uint8_t v = value & implemented_bits(index);
    const bool changed = regs_[index] != v;
    regs_[index] = v;
    // No lookup here uses panning, so a new value is stored but not reported.
    return changed && index != kPixelPanning;
}

void VgaAttributeController::reset_port() {
    index_ = 0;
    source_ = kPaletteAddressSource;
    expect_data_ = false;
}

std::uint8_t VgaAttributeController::dac_index(std::uint8_t colour) const {
    const std::uint8_t palette = regs_[(colour & regs_[kColourPlaneEnable]) & 0x0F];
    const std::uint8_t select = regs_[kColourSelect];
    // With palette 0x3F and select 0x05, mode control bit 7 gives low 0x1F and index 0x5F; without
    // it, 0x3F and 0x7F.
    const std::uint8_t low =
        (regs_[kModeControl] & 0x80)
            ? static_cast<std::uint8_t>((palette & 0x0F) | (select & 0x03) << 4)
            : palette;
    return static_cast<std::uint8_t>(low | (select & 0x0C) << 4);
}

}  // namespace pc
