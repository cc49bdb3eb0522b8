// The graphics-controller set-ups of the drawing code: write mode 3 (one colour through
// set/reset, the written byte acting as a mask against the latches) and write mode 1
// (every write stores the four latch bytes).
#include "common/write_modes.h"

#include "common/vga_ports.h"
#include "platform/pc.h"

using namespace vga_port;

void tryb3(std::uint8_t colour) {
    pc::outportb(kGraphicsIndex, kMode);
    const std::uint8_t mode = pc::inportb(kGraphicsData);
    pc::outportb(kGraphicsData, static_cast<std::uint8_t>(mode | 0x03));
    pc::outport(kSequencerIndex, 0x0F02);  // map mask: all four planes
    pc::outportb(kGraphicsIndex, kSetReset);
    pc::outportb(kGraphicsData, colour);
}

void tryb1() {
    pc::outportb(kGraphicsIndex, kMode);
    const std::uint8_t mode = pc::inportb(kGraphicsData);
    pc::outportb(kGraphicsData, static_cast<std::uint8_t>((mode | 0x03) & 0xFD));
    pc::outport(kSequencerIndex, 0x0F02);
}

#if defined(PC_VARIANT_SHOOTER)

void set_map_mask(std::uint8_t mask) {
    pc::outport(kSequencerIndex, static_cast<std::uint16_t>(mask << 8 | kMapMask));
}

void set_write_mode(std::uint8_t mode) {
    pc::outportb(kGraphicsIndex, kMode);
    const std::uint8_t value = pc::inportb(kGraphicsData);
    pc::outportb(kGraphicsData, static_cast<std::uint8_t>((value & 0xFC) | (mode & 0x03)));
}

void tryb3_reset(std::uint8_t colour) {
    set_write_mode(3);
    set_map_mask(0x0F);
    pc::outport(kGraphicsIndex, 0xFF00 | kBitMask);
    pc::outport(kGraphicsIndex, 0x0000 | kDataRotate);
    pc::outport(kGraphicsIndex, static_cast<std::uint16_t>(colour << 8 | kSetReset));
}

#endif
