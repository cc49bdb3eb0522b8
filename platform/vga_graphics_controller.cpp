/*
 * Computes what CPU accesses to video memory store and return, from the registers and the four
 * latches. write_result() picks a source byte for each plane by write mode and, except in mode 1,
 * passes it through apply(), which combines it with the latch. read_result() picks one latch or
 * compares all the selected ones. Neither changes any state: loading the latches beforehand and
 * storing the result are left to the caller.
 */
#include "platform/vga_graphics_controller.h"

namespace pc {

namespace {

// The bits each register implements; the others read back as 0.
constexpr std::array<std::uint8_t, VgaGraphicsController::kRegisters> kImplemented = {
    0x0F, 0x0F, 0x0F, 0x1F, 0x03, 0x7B, 0x0F, 0x0F, 0xFF};

// For counts 0-7: 0x81 rotated by 1 is 0xC0. The & 7 turns the left shift for count 0 into 0,
// which leaves v as it is.
constexpr std::uint8_t rotate_right(std::uint8_t v, int count) {
    return static_cast<std::uint8_t>((v >> count) | (v << ((8 - count) & 7)));
}

// Bit `plane` of `colour` spread over a whole byte.
constexpr std::uint8_t expand(std::uint8_t colour, int plane) {
    return (colour >> plane) & 1 ? 0xFF : 0x00;
}

}  // namespace

void VgaGraphicsController::write_data(std::uint8_t value) {
    // select() keeps four bits, so indices 9-15 can occur and must not reach the array.
    if (index_ < kRegisters) set_reg(index_, value);
}

std::uint8_t VgaGraphicsController::read_data() const {
    return index_ < kRegisters ? regs_[index_] : 0xFF;
}

void VgaGraphicsController::set_reg(int index, std::uint8_t value) {
    regs_[index] = value & kImplemented[index];
}

std::uint8_t VgaGraphicsController::apply(std::uint8_t source, std::uint8_t latch,
                                          std::uint8_t mask) const {
    std::uint8_t result = source;
    switch ((regs_[kDataRotate] >> 3) & 0x03) {
        case 0:
            break;
        case 1:
            result = source & latch;
            break;
        case 2:
            result = source | latch;
            break;
        case 3:
            result = source ^ latch;
            break;
    }
    // Masked-out bits come from the latch, not from the function's result: source 0xFF XOR latch
    // 0x0F with mask 0x3C gives 0x30 | 0x03 = 0x33.
    return static_cast<std::uint8_t>((result & mask) | (latch & ~mask));
}

PlaneBytes VgaGraphicsController::write_result(std::uint8_t data, const PlaneBytes& latches) const {
    const std::uint8_t rotated = rotate_right(data, regs_[kDataRotate] & 0x07);
    const std::uint8_t set_reset = regs_[kSetReset];
    const std::uint8_t enable = regs_[kEnableSetReset];
    const std::uint8_t bit_mask = regs_[kBitMask];
    PlaneBytes out{};
    switch (write_mode()) {
        case 0:
            for (int p = 0; p < 4; ++p) {
                const std::uint8_t source = (enable >> p) & 1 ? expand(set_reset, p) : rotated;
                out[p] = apply(source, latches[p], bit_mask);
            }
            break;
        case 1:
            out = latches;
            break;
        case 2:
            for (int p = 0; p < 4; ++p) out[p] = apply(expand(data, p), latches[p], bit_mask);
            break;
        case 3: {
            const std::uint8_t mask = rotated & bit_mask;
            for (int p = 0; p < 4; ++p) out[p] = apply(expand(set_reset, p), latches[p], mask);
            break;
        }
    }
    return out;
}

std::uint8_t VgaGraphicsController::read_result(const PlaneBytes& latches) const {
    if (read_mode() == 0) return latches[regs_[kReadMapSelect] & 0x03];
    const std::uint8_t compare = regs_[kColourCompare];
    const std::uint8_t care = regs_[kColourDontCare];
    std::uint8_t differ = 0;
    for (int p = 0; p < 4; ++p) {
        // Gathers a 1 for each pixel that mismatches in some plane; with no plane selected it
        // stays 0 and the read returns 0xFF.
        if ((care >> p) & 1) differ |= latches[p] ^ expand(compare, p);
    }
    return static_cast<std::uint8_t>(~differ);
}

}  // namespace pc
