// The VGA attribute controller: one port, 0x3C0, that takes an index and a data byte in
// turn (an internal flip-flop says which comes next; reading input status 1 at 0x3DA
// sets it back to "index"), and 0x3C1, which reads the indexed register.
//
// The index byte: bits 0-4 the register, bit 5 the palette address source. With bit 5
// clear the CPU owns the 16 palette registers (they can be written) and the screen shows
// no picture, only the overscan colour; with bit 5 set the display owns them (writes to
// them are ignored) and the picture is shown.
//
//   0x00-0x0F  palette: the 6-bit colour the pixel value shows
//   0x10       mode control (bit 7: colour select bits 0-1 replace palette bits 4-5)
//   0x11       overscan: the DAC entry of the border
//   0x12       colour plane enable: bits 0-3 mask the pixel value before the palette
//   0x13       horizontal pixel panning (stored)
//   0x14       colour select: bits 2-3 give DAC index bits 6-7 (bits 0-1, see 0x10)
#pragma once

#include <array>
#include <cstdint>

namespace pc {

class VgaAttributeController {
  public:
    static constexpr int kRegisters = 0x15;
    enum Index : std::uint8_t {
        kModeControl = 0x10,
        kOverscan = 0x11,
        kColourPlaneEnable = 0x12,
        kPixelPanning = 0x13,
        kColourSelect = 0x14,
    };
    static constexpr std::uint8_t kPaletteAddressSource = 0x20;

    // A write to 0x3C0. Returns true when it changed what the display shows.
    bool write(std::uint8_t value);
    std::uint8_t read_index() const { return static_cast<std::uint8_t>(index_ | source_); }
    std::uint8_t read_data() const { return index_ < kRegisters ? regs_[index_] : 0x00; }
    void reset_flip_flop() { expect_data_ = false; }
    bool expects_data() const { return expect_data_; }

    // True while the display owns the palette and shows the picture.
    bool display_enabled() const { return source_ != 0; }

    std::uint8_t reg(int index) const { return regs_[index]; }
    // Direct register load for the BIOS, bypassing the port protocol. Returns true when
    // the value changed.
    bool set_reg(int index, std::uint8_t value);
    // Index register and flip-flop as the BIOS leaves them: index 0, display enabled.
    void reset_port();

    // The DAC index that pixel value `colour` (0-15) is shown with.
    std::uint8_t dac_index(std::uint8_t colour) const;

  private:
    std::array<std::uint8_t, kRegisters> regs_{};
    std::uint8_t index_ = 0;
    std::uint8_t source_ = kPaletteAddressSource;
    bool expect_data_ = false;
};

}  // namespace pc
