// The VGA of the emulated PC, as the 640x480 16-colour planar mode 0x12 uses it.
//
// Memory: four planes of 65 536 bytes behind the A000 window; pixel (x, y) is bit
// 7 - x % 8 of byte y * 80 + x / 8 of each plane, plane p holding bit p of its colour.
// Bytes 0-38 399 (rows 0-479) are displayed, the rest is never shown. Every CPU read of
// the window loads the four latches with the addressed byte of each plane; every CPU
// write goes through the graphics controller's write mode and the sequencer's map mask.
//
// Ports (8-bit; a 16-bit OUT arrives as its low byte at the port, high byte at port + 1):
//   0x3C0/0x3C1  attribute controller (vga_attribute_controller.h)
//   0x3C2        write: miscellaneous output (stored); read: input status 0 (0)
//   0x3C3        video subsystem enable (stored)
//   0x3C4/0x3C5  sequencer index/data: 0 reset, 1 clocking mode, 2 map mask (the planes a
//                CPU write reaches), 3 character map, 4 memory mode; all but 2 stored
//   0x3C6-0x3C9  DAC (vga_dac.h)
//   0x3CA/0x3CC  feature control and miscellaneous output read back
//   0x3CE/0x3CF  graphics controller (vga_graphics_controller.h)
//   0x3D4/0x3D5  CRT controller index/data (25 registers, stored; the picture always
//                starts at byte 0 with 80 bytes per row)
//   0x3DA        read: input status 1 - bit 0 set while the beam is outside the active
//                picture, bit 3 set during the vertical retrace; resets the attribute
//                flip-flop. Write: feature control (stored).
//
// Change tracking for the renderer: a row of 0-479 is marked when a write changes one of
// its bytes in any plane (writes that store the same value, and writes to the hidden
// rows, mark nothing); the palette flag is raised by anything that changes the colours
// shown (DAC entries, pixel mask, attribute registers, palette address source, mode set).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/io_device.h"
#include "platform/memory.h"
#include "platform/scheduler.h"
#include "platform/time.h"
#include "platform/vga_attribute_controller.h"
#include "platform/vga_dac.h"
#include "platform/vga_graphics_controller.h"
#include "platform/vga_timing.h"

namespace pc {

class Vga : public IoDevice, public VideoWindow {
  public:
    static constexpr int kPlanes = 4;
    static constexpr int kPlaneSize = 65536;
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr int kBytesPerRow = 80;
    static constexpr int kVisibleBytes = kBytesPerRow * kHeight;  // 38 400

    static constexpr std::uint8_t kModeText = 0x03;
    static constexpr std::uint8_t kModeGraphics = 0x12;

    // Powers on in text mode 3, as the BIOS leaves the card after its self test.
    explicit Vga(const Scheduler& scheduler);

    std::uint8_t in(std::uint16_t port) override;
    // Input status 1 (0x3DA): bit 0 display blanked (horizontal or vertical), bit 3
    // vertical retrace. Reading it also resets the attribute controller's flip-flop.
    std::uint8_t input_status_1() {
        attribute_.reset_flip_flop();
        const VgaTiming::Position beam = VgaTiming::position(scheduler_.now());
        std::uint8_t status = 0;
        if (VgaTiming::in_blanking(beam)) status |= 0x01;
        if (VgaTiming::in_vertical_retrace(beam)) status |= 0x08;
        return status;
    }
    void out(std::uint16_t port, std::uint8_t value) override;
    std::uint8_t read_byte(std::uint16_t offset) override;
    void write_byte(std::uint16_t offset, std::uint8_t value) override;
    // In write mode 1 a string move copies the planes directly.
    void move_bytes(std::uint16_t dst, std::uint16_t src, std::uint16_t count) override;

    // BIOS video function 0x00. Modes 0x12 and 3; bit 7 set keeps video memory as it is.
    // Throws std::invalid_argument for any other mode.
    void set_mode(std::uint8_t mode);
    std::uint8_t mode() const { return mode_; }
    // BIOS video function 0x10, sub-function 0x01: the overscan (border) register.
    void set_overscan(std::uint8_t colour);
    std::uint8_t overscan() const { return attribute_.reg(VgaAttributeController::kOverscan); }

    // Display timing (the same frame in both modes, see vga_timing.h).
    static Time frame_start(std::int64_t frame) { return VgaTiming::frame_start(frame); }
    static Time retrace_start(std::int64_t frame) { return VgaTiming::retrace_start(frame); }
    static Time retrace_end(std::int64_t frame) { return VgaTiming::retrace_end(frame); }
    static std::int64_t frame_at(Time t) { return VgaTiming::frame_at(t); }
    static bool in_vertical_retrace(Time t) { return VgaTiming::in_vertical_retrace(t); }
    static Time next_retrace_start(Time t) { return VgaTiming::next_retrace_start(t); }

    // Host and test access; none of these touches the latches, indices or flip-flops.
    std::uint8_t plane_byte(int plane, std::uint16_t offset) const {
        return planes_[plane * kPlaneSize + offset];
    }
    std::span<const std::uint8_t> plane(int p) const {
        return {planes_.data() + p * kPlaneSize, kPlaneSize};
    }
    // Stores a byte straight into one plane (marking its row when it changes).
    void set_plane_byte(int plane, std::uint16_t offset, std::uint8_t value);
    std::uint8_t latch(int plane) const { return latches_[plane]; }
    const VgaDac::Entry& dac_entry(int index) const { return dac_.entry(index); }
    // Colour number 0-15 of pixel (x, y); rows beyond 479 read the hidden area.
    // Throws std::out_of_range outside x 0-639 or past the end of the planes.
    std::uint8_t pixel(int x, int y) const;
    std::uint8_t map_mask() const { return sequencer_[kMapMask]; }
    const VgaGraphicsController& graphics() const { return graphics_; }
    const VgaAttributeController& attribute() const { return attribute_; }
    const VgaDac& dac() const { return dac_; }

    // FNV-1a (64-bit) over the four planes in order, then R, G, B of the 256 DAC entries.
    std::uint64_t state_hash() const;

    // What the display shows. Mode 0x12 shows the planes while the attribute controller's
    // palette address source is set, and only the overscan colour (border and picture
    // alike) while it is clear. Text mode shows a black picture inside the overscan
    // border: the text itself is not drawn.
    bool shows_planes() const { return mode_ == kModeGraphics && attribute_.display_enabled(); }
    bool text_mode() const { return mode_ == kModeText; }
    // The DAC entry that pixel value `colour` is shown with (attribute controller, then
    // the pixel mask).
    std::uint8_t display_dac_index(std::uint8_t colour) const {
        return attribute_.dac_index(colour) & dac_.pixel_mask();
    }
    std::uint8_t overscan_dac_index() const { return overscan() & dac_.pixel_mask(); }

    // Change tracking.
    bool row_dirty(int y) const { return (dirty_[y >> 6] >> (y & 63)) & 1; }
    bool any_row_dirty() const { return any_dirty_; }
    bool palette_changed() const { return palette_changed_; }
    void clear_changes();

  private:
    enum SequencerIndex : std::uint8_t { kMapMask = 2, kSequencerRegisters = 5 };
    static constexpr int kCrtcRegisters = 0x19;

    bool window_decoded() const { return graphics_.decodes_a000(); }
    void mark_row(int y) {
        dirty_[y >> 6] |= std::uint64_t{1} << (y & 63);
        any_dirty_ = true;
    }
    void mark_all_rows();
    void write_sequencer(std::uint8_t value);

    const Scheduler& scheduler_;
    std::vector<std::uint8_t> planes_;  // plane p at p * kPlaneSize
    PlaneBytes latches_{};
    VgaGraphicsController graphics_;
    VgaAttributeController attribute_;
    VgaDac dac_;
    std::array<std::uint8_t, kSequencerRegisters> sequencer_{};
    std::uint8_t sequencer_index_ = 0;
    std::array<std::uint8_t, kCrtcRegisters> crtc_{};
    std::uint8_t crtc_index_ = 0;
    std::uint8_t misc_output_ = 0;
    std::uint8_t feature_control_ = 0;
    std::uint8_t subsystem_enable_ = 0x01;
    std::uint8_t mode_ = kModeText;

    std::array<std::uint64_t, (kHeight + 63) / 64> dirty_{};
    bool any_dirty_ = false;
    bool palette_changed_ = false;
};

}  // namespace pc
