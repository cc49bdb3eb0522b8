// The VGA graphics controller (ports 0x3CE index, 0x3CF data): the data path between a
// CPU access of the video window and the four planes.
//
//   0  set/reset               bits 0-3: a colour, one bit per plane
//   1  enable set/reset        bits 0-3: planes that take set/reset instead of CPU data
//   2  colour compare          bits 0-3: the colour read mode 1 looks for
//   3  data rotate             bits 0-2: rotate count; bits 3-4: function with the latches
//                              (0 replace, 1 AND, 2 OR, 3 XOR)
//   4  read map select         bits 0-1: the plane read mode 0 returns
//   5  graphics mode           bits 0-1: write mode; bit 3: read mode; bits 4-6 stored
//   6  miscellaneous           bits 2-3: memory map (0 A0000 128K, 1 A0000 64K, 2 B0000,
//                              3 B8000); the others stored
//   7  colour don't care       bits 0-3: planes that take part in the colour compare
//   8  bit mask                bits the write may change; the others take the latches
//
// Write modes (the result for each plane p, before the sequencer's map mask picks the
// planes that are written):
//   0  source = set/reset bit p expanded to 8 bits if enable set/reset bit p is set, else
//      the rotated CPU byte; function(source, latch p) where the bit mask is 1, latch p
//      where it is 0.
//   1  latch p, whatever the CPU wrote.
//   2  source = bit p of the CPU byte expanded to 8 bits (no rotation); then as mode 0.
//   3  source = set/reset bit p expanded (enable set/reset not consulted); the mask is
//      the rotated CPU byte ANDed with the bit mask; then as mode 0 with that mask.
// Read modes (every read first loads the four latches with the addressed byte):
//   0  the byte of the plane named by read map select.
//   1  a 1 bit for each of the 8 pixels whose colour equals the colour compare register
//      on all planes named in colour don't care.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

using PlaneBytes = std::array<std::uint8_t, 4>;

class VgaGraphicsController {
  public:
    static constexpr int kRegisters = 9;
    enum Index : std::uint8_t {
        kSetReset = 0,
        kEnableSetReset = 1,
        kColourCompare = 2,
        kDataRotate = 3,
        kReadMapSelect = 4,
        kGraphicsMode = 5,
        kMiscellaneous = 6,
        kColourDontCare = 7,
        kBitMask = 8,
    };

    void select(std::uint8_t index) { index_ = index & 0x0F; }
    std::uint8_t index() const { return index_; }
    void write_data(std::uint8_t value);
    std::uint8_t read_data() const;

    std::uint8_t reg(int index) const { return regs_[index]; }
    void set_reg(int index, std::uint8_t value);

    int write_mode() const { return regs_[kGraphicsMode] & 0x03; }
    int read_mode() const { return (regs_[kGraphicsMode] >> 3) & 0x01; }
    int memory_map() const { return (regs_[kMiscellaneous] >> 2) & 0x03; }
    // The A000 window reaches the planes only with memory maps 0 and 1.
    bool decodes_a000() const { return memory_map() <= 1; }

    // What a CPU write of `data` stores into each plane, given the latches.
    PlaneBytes write_result(std::uint8_t data, const PlaneBytes& latches) const;
    // What a CPU read returns once the latches hold the addressed byte of every plane.
    std::uint8_t read_result(const PlaneBytes& latches) const;

  private:
    std::uint8_t apply(std::uint8_t source, std::uint8_t latch, std::uint8_t mask) const;

    std::array<std::uint8_t, kRegisters> regs_{};
    std::uint8_t index_ = 0;
};

}  // namespace pc
