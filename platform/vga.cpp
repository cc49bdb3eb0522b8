#include "platform/vga.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace pc {

namespace {

// The 64-colour palette the BIOS loads into DAC entries 0-63: bits 0, 1, 2 of the entry
// number add 42 to blue, green, red, bits 3, 4, 5 add 21 to them. Entries 64-255 are 0.
constexpr std::array<VgaDac::Entry, VgaDac::kEntries> make_bios_dac() {
    std::array<VgaDac::Entry, VgaDac::kEntries> table{};
    for (int i = 0; i < 64; ++i) {
        const auto level = [i](int primary, int secondary) {
            return static_cast<std::uint8_t>(((i >> primary) & 1) * 42 +
                                             ((i >> secondary) & 1) * 21);
        };
        table[i] = VgaDac::Entry{level(2, 5), level(1, 4), level(0, 3)};
    }
    return table;
}
constexpr std::array<VgaDac::Entry, VgaDac::kEntries> kBiosDac = make_bios_dac();

// Attribute palette the BIOS loads for the 16-colour modes: colour 6 shows entry 20
// (brown), colours 8-15 the bright entries 56-63.
constexpr std::array<std::uint8_t, 16> kBiosPalette = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// Register values of a mode set.
struct ModeRegisters {
    std::uint8_t misc_output;
    std::array<std::uint8_t, 5> sequencer;
    std::array<std::uint8_t, VgaGraphicsController::kRegisters> graphics;
    std::uint8_t mode_control;
};

// Mode 0x12: colour I/O addresses, 25 MHz clock, negative sync polarities (480 lines);
// 8-dot characters, all planes writable, planar memory; graphics, memory map A0000 64K,
// all planes compared; graphics attribute mode.
constexpr ModeRegisters kMode12{
    0xE3, {0x03, 0x01, 0x0F, 0x00, 0x06}, {0, 0, 0, 0, 0, 0x00, 0x05, 0x0F, 0xFF}, 0x01};
// Mode 3: 28 MHz clock, 400-line polarities; 9-dot characters, planes 0-1 writable,
// odd/even memory; odd/even graphics mode, memory map B8000 (the A000 window is not
// decoded); text attribute mode with blinking and line graphics.
constexpr ModeRegisters kMode3{
    0x67, {0x03, 0x00, 0x03, 0x00, 0x02}, {0, 0, 0, 0, 0, 0x10, 0x0E, 0x00, 0xFF}, 0x0C};

}  // namespace

Vga::Vga(const Scheduler& scheduler)
    : scheduler_(scheduler), planes_(static_cast<std::size_t>(kPlanes) * kPlaneSize, 0) {
    set_mode(kModeText);
}

void Vga::set_mode(std::uint8_t mode) {
    const std::uint8_t number = mode & 0x7F;
    const bool keep_memory = (mode & 0x80) != 0;
    const ModeRegisters* regs = nullptr;
    if (number == kModeGraphics) {
        regs = &kMode12;
    } else if (number == kModeText) {
        regs = &kMode3;
    } else {
        throw std::invalid_argument("vga: unsupported video mode");
    }

    mode_ = number;
    misc_output_ = regs->misc_output;
    sequencer_ = regs->sequencer;
    sequencer_index_ = 0;
    for (int i = 0; i < VgaGraphicsController::kRegisters; ++i)
        graphics_.set_reg(i, regs->graphics[i]);
    graphics_.select(0);
    for (int i = 0; i < 16; ++i) attribute_.set_reg(i, kBiosPalette[i]);
    attribute_.set_reg(VgaAttributeController::kModeControl, regs->mode_control);
    attribute_.set_reg(VgaAttributeController::kOverscan, 0x00);
    attribute_.set_reg(VgaAttributeController::kColourPlaneEnable, 0x0F);
    attribute_.set_reg(VgaAttributeController::kPixelPanning, 0x00);
    attribute_.set_reg(VgaAttributeController::kColourSelect, 0x00);
    attribute_.reset_port();
    dac_.reset(kBiosDac);
    if (!keep_memory) std::fill(planes_.begin(), planes_.end(), std::uint8_t{0});
    latches_ = {};
    mark_all_rows();
    palette_changed_ = true;
}

void Vga::set_overscan(std::uint8_t colour) {
    if (attribute_.set_reg(VgaAttributeController::kOverscan, colour)) palette_changed_ = true;
}

std::uint8_t Vga::read_byte(std::uint16_t offset) {
    if (!window_decoded()) return 0xFF;
    for (int p = 0; p < kPlanes; ++p) latches_[p] = planes_[p * kPlaneSize + offset];
    return graphics_.read_result(latches_);
}

void Vga::write_byte(std::uint16_t offset, std::uint8_t value) {
    if (!window_decoded()) return;
    const PlaneBytes result = graphics_.write_result(value, latches_);
    const std::uint8_t mask = map_mask();
    bool changed = false;
    for (int p = 0; p < kPlanes; ++p) {
        if (!((mask >> p) & 1)) continue;
        std::uint8_t& byte = planes_[p * kPlaneSize + offset];
        changed |= byte != result[p];
        byte = result[p];
    }
    if (changed && offset < kVisibleBytes) mark_row(offset / kBytesPerRow);
}

namespace {

// A forward copy of bytes that do not run into each other, with the sprite widths the
// programs copy unrolled.
inline void copy_bytes(std::uint8_t* to, const std::uint8_t* from, unsigned count) {
    switch (count) {
        case 2:
            std::memmove(to, from, 2);
            return;
        case 3:
            std::memmove(to, from, 3);
            return;
        case 6:
            std::memmove(to, from, 6);
            return;
        case 8:
            std::memmove(to, from, 8);
            return;
        default:
            std::memmove(to, from, count);
    }
}

}  // namespace

void Vga::move_bytes(std::uint16_t dst, std::uint16_t src, std::uint16_t count) {
    if (count == 0 || !window_decoded()) return;
    if (graphics_.write_mode() != 1 || dst + count > kPlaneSize || src + count > kPlaneSize) {
        VideoWindow::move_bytes(dst, src, count);
        return;
    }
    // Each byte read loads the four latches, each write stores them into the planes the
    // map mask enables: plane by plane, the same forward copy (a destination that runs
    // into bytes not yet read repeats them, as the byte loop does).
    const std::uint8_t mask = map_mask();
    const bool repeats = dst > src && dst < src + count;
    for (int p = 0; p < kPlanes; ++p) {
        std::uint8_t* plane = &planes_[p * kPlaneSize];
        if ((mask >> p) & 1) {
            if (repeats) {
                for (unsigned i = 0; i < count; ++i) plane[dst + i] = plane[src + i];
            } else {
                copy_bytes(plane + dst, plane + src, count);
            }
        }
        latches_[p] = plane[src + count - 1];
    }
    // Rows a sprite copy touches count as changed without comparing them first: copies
    // are what moves on the screen.
    if (mask != 0 && dst < kVisibleBytes) {
        const int last = std::min<int>(dst + count - 1, kVisibleBytes - 1);
        for (int row = dst / kBytesPerRow; row <= last / kBytesPerRow; ++row) mark_row(row);
    }
}

void Vga::set_plane_byte(int plane, std::uint16_t offset, std::uint8_t value) {
    std::uint8_t& byte = planes_[plane * kPlaneSize + offset];
    if (byte == value) return;
    byte = value;
    if (offset < kVisibleBytes) mark_row(offset / kBytesPerRow);
}

std::uint8_t Vga::pixel(int x, int y) const {
    if (x < 0 || x >= kWidth || y < 0) throw std::out_of_range("vga: pixel outside the planes");
    const int offset = y * kBytesPerRow + x / 8;
    if (offset >= kPlaneSize) throw std::out_of_range("vga: pixel outside the planes");
    const int bit = 7 - x % 8;
    std::uint8_t colour = 0;
    for (int p = 0; p < kPlanes; ++p) {
        colour |= static_cast<std::uint8_t>(((planes_[p * kPlaneSize + offset] >> bit) & 1) << p);
    }
    return colour;
}

void Vga::write_sequencer(std::uint8_t value) {
    if (sequencer_index_ >= kSequencerRegisters) return;
    sequencer_[sequencer_index_] = sequencer_index_ == kMapMask ? (value & 0x0F) : value;
}

std::uint8_t Vga::in(std::uint16_t port) {
    switch (port) {
        case 0x3C0:
            return attribute_.read_index();
        case 0x3C1:
            return attribute_.read_data();
        case 0x3C2:
            return 0x00;  // input status 0
        case 0x3C3:
            return subsystem_enable_;
        case 0x3C4:
            return sequencer_index_;
        case 0x3C5:
            return sequencer_index_ < kSequencerRegisters ? sequencer_[sequencer_index_] : 0xFF;
        case 0x3C6:
            return dac_.pixel_mask();
        case 0x3C7:
            return dac_.state();
        case 0x3C8:
            return dac_.write_index();
        case 0x3C9:
            return dac_.read_data();
        case 0x3CA:
            return feature_control_;
        case 0x3CC:
            return misc_output_;
        case 0x3CE:
            return graphics_.index();
        case 0x3CF:
            return graphics_.read_data();
        case 0x3D4:
            return crtc_index_;
        case 0x3D5:
            return crtc_index_ < kCrtcRegisters ? crtc_[crtc_index_] : 0x00;
        case 0x3DA:
            return input_status_1();
        default:
            return 0xFF;
    }
}

void Vga::out(std::uint16_t port, std::uint8_t value) {
    switch (port) {
        case 0x3C0:
            if (attribute_.write(value)) palette_changed_ = true;
            break;
        case 0x3C2:
            misc_output_ = value;
            break;
        case 0x3C3:
            subsystem_enable_ = value & 0x01;
            break;
        case 0x3C4:
            sequencer_index_ = value & 0x07;
            break;
        case 0x3C5:
            write_sequencer(value);
            break;
        case 0x3C6:
            if (dac_.set_pixel_mask(value)) palette_changed_ = true;
            break;
        case 0x3C7:
            dac_.set_read_index(value);
            break;
        case 0x3C8:
            dac_.set_write_index(value);
            break;
        case 0x3C9:
            if (dac_.write_data(value)) palette_changed_ = true;
            break;
        case 0x3CE:
            graphics_.select(value);
            break;
        case 0x3CF:
            graphics_.write_data(value);
            break;
        case 0x3D4:
            crtc_index_ = value & 0x1F;
            break;
        case 0x3D5:
            if (crtc_index_ < kCrtcRegisters) crtc_[crtc_index_] = value;
            break;
        case 0x3DA:
            feature_control_ = value & 0x03;
            break;
        default:
            break;  // 0x3C1 is read-only on the VGA
    }
}

std::uint64_t Vga::state_hash() const {
    constexpr std::uint64_t kOffsetBasis = 0xCBF29CE484222325ull;
    constexpr std::uint64_t kPrime = 0x100000001B3ull;
    std::uint64_t h = kOffsetBasis;
    const auto add = [&h](std::uint8_t byte) { h = (h ^ byte) * kPrime; };
    for (std::uint8_t byte : planes_) add(byte);
    for (int i = 0; i < VgaDac::kEntries; ++i) {
        const VgaDac::Entry& e = dac_.entry(i);
        add(e.r);
        add(e.g);
        add(e.b);
    }
    return h;
}

void Vga::mark_all_rows() {
    for (int y = 0; y < kHeight; ++y) mark_row(y);
}

void Vga::clear_changes() {
    dirty_ = {};
    any_dirty_ = false;
    palette_changed_ = false;
}

}  // namespace pc
