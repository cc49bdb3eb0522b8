// The BIOS of the emulated PC: its data area at 0040:0000, the default interrupt handlers
// (timer tick count, keyboard with US layout, end-of-interrupt for unexpected lines, the
// line 9 to line 2 redirection of the AT) and the video and keyboard services.
#pragma once

#include <cstdint>

namespace pc {

class Machine;

namespace bda {
inline constexpr std::uint32_t kBase = 0x400;
inline constexpr std::uint32_t kLpt1 = 0x408;
inline constexpr std::uint32_t kLpt2 = 0x40A;
inline constexpr std::uint32_t kEquipment = 0x410;
inline constexpr std::uint32_t kShiftFlags = 0x417;
inline constexpr std::uint32_t kShiftFlags2 = 0x418;
inline constexpr std::uint32_t kKbdHead = 0x41A;
inline constexpr std::uint32_t kKbdTail = 0x41C;
inline constexpr std::uint32_t kKbdBuffer = 0x41E;  // 16 words, offsets 0x1E-0x3D
inline constexpr std::uint32_t kVideoMode = 0x449;
inline constexpr std::uint32_t kTickCount = 0x46C;
inline constexpr std::uint32_t kMidnight = 0x470;
inline constexpr std::uint32_t kKbdBufStart = 0x480;
inline constexpr std::uint32_t kKbdBufEnd = 0x482;
inline constexpr std::uint32_t kKbdStatus3 = 0x496;
}  // namespace bda

// Shift flag bits of 0040:0017.
namespace shift {
inline constexpr std::uint8_t kRightShift = 0x01;
inline constexpr std::uint8_t kLeftShift = 0x02;
inline constexpr std::uint8_t kCtrl = 0x04;
inline constexpr std::uint8_t kAlt = 0x08;
inline constexpr std::uint8_t kScrollLock = 0x10;
inline constexpr std::uint8_t kNumLock = 0x20;
inline constexpr std::uint8_t kCapsLock = 0x40;
inline constexpr std::uint8_t kInsert = 0x80;
}  // namespace shift

class Bios {
  public:
    explicit Bios(Machine& m) : m_(m) {}

    // Fills the data area and the vector table as the power-on self test leaves them.
    void power_on();

    // INT 10h AH=00h: set video mode (0x12 or 0x03).
    void set_video_mode(std::uint8_t mode);
    // INT 10h AX=1001h: overscan (border) colour.
    void set_border_color(std::uint8_t colour);
    // INT 16h AH=00h: waits for a key; returns scan code << 8 | character.
    std::uint16_t read_key();
    // INT 16h AH=01h: the next key without removing it, or -1 when none is waiting.
    int peek_key();
    // INT 16h AH=02h.
    std::uint8_t shift_flags();

    // Keyboard interrupt work on one scan code (the body of the INT 9 handler).
    void process_scan_code(std::uint8_t code);
    // Puts a key word into the type-ahead buffer; false when it is full.
    bool buffer_key(std::uint16_t key);

  private:
    Machine& m_;
};

}  // namespace pc
