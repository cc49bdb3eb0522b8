#include "host/core/host_keymap.h"

#include <array>
#include <cstdint>

namespace pc::host {

namespace {

constexpr std::uint8_t kE = 0x80;  // marks a grey key in the table below

// Indexed by USB usage 0x00-0x67; 0 = no key.
constexpr std::array<std::uint8_t, 0x68> kMain = [] {
    std::array<std::uint8_t, 0x68> t{};
    // Letters a-z (usages 0x04-0x1D).
    const std::uint8_t letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                      0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                      0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    for (int i = 0; i < 26; ++i) t[0x04 + i] = letters[i];
    // Digits 1-9, 0 (usages 0x1E-0x27).
    for (int i = 0; i < 10; ++i) t[0x1E + i] = static_cast<std::uint8_t>(0x02 + i);
    t[0x28] = 0x1C;  // Enter
    t[0x29] = 0x01;  // Esc
    t[0x2A] = 0x0E;  // Backspace
    t[0x2B] = 0x0F;  // Tab
    t[0x2C] = 0x39;  // Space
    t[0x2D] = 0x0C;  // - _
    t[0x2E] = 0x0D;  // = +
    t[0x2F] = 0x1A;  // [ {
    t[0x30] = 0x1B;  // ] }
    t[0x31] = 0x2B;  // backslash |
    t[0x32] = 0x2B;  // non-US # (the same key position)
    t[0x33] = 0x27;  // ; :
    t[0x34] = 0x28;  // ' "
    t[0x35] = 0x29;  // ` ~
    t[0x36] = 0x33;  // , <
    t[0x37] = 0x34;  // . >
    t[0x38] = 0x35;  // / ?
    t[0x39] = 0x3A;  // Caps Lock
    for (int i = 0; i < 10; ++i) t[0x3A + i] = static_cast<std::uint8_t>(0x3B + i);  // F1-F10
    t[0x44] = 0x57;                                                                  // F11
    t[0x45] = 0x58;                                                                  // F12
    t[0x47] = 0x46;                                                                  // Scroll Lock
    t[0x49] = kE | 0x52;                                                             // Insert
    t[0x4A] = kE | 0x47;                                                             // Home
    t[0x4B] = kE | 0x49;                                                             // Page Up
    t[0x4C] = kE | 0x53;                                                             // Delete
    t[0x4D] = kE | 0x4F;                                                             // End
    t[0x4E] = kE | 0x51;                                                             // Page Down
    t[0x4F] = kE | 0x4D;                                                             // Right
    t[0x50] = kE | 0x4B;                                                             // Left
    t[0x51] = kE | 0x50;                                                             // Down
    t[0x52] = kE | 0x48;                                                             // Up
    t[0x53] = 0x45;                                                                  // Num Lock
    t[0x54] = kE | 0x35;                                                             // keypad /
    t[0x55] = 0x37;                                                                  // keypad *
    t[0x56] = 0x4A;                                                                  // keypad -
    t[0x57] = 0x4E;                                                                  // keypad +
    t[0x58] = kE | 0x1C;                                                             // keypad Enter
    const std::uint8_t keypad[10] = {0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49, 0x52};
    for (int i = 0; i < 10; ++i) t[0x59 + i] = keypad[i];  // keypad 1-9, 0
    t[0x63] = 0x53;                                        // keypad .
    t[0x64] = 0x56;  // the 102nd key (< > | beside the left Shift)
    return t;
}();

}  // namespace

std::optional<ScanKey> set1_key_from_usb_usage(int usage) {
    if (usage >= 0 && usage < static_cast<int>(kMain.size())) {
        const std::uint8_t v = kMain[static_cast<std::size_t>(usage)];
        if (v == 0) return std::nullopt;
        return ScanKey{static_cast<std::uint8_t>(v & 0x7F), (v & kE) != 0};
    }
    switch (usage) {
        case 0xE0:
            return ScanKey{0x1D, false};  // left Ctrl
        case 0xE1:
            return ScanKey{0x2A, false};  // left Shift
        case 0xE2:
            return ScanKey{0x38, false};  // left Alt
        case 0xE4:
            return ScanKey{0x1D, true};  // right Ctrl
        case 0xE5:
            return ScanKey{0x36, false};  // right Shift
        case 0xE6:
            return ScanKey{0x38, true};  // right Alt, AltGr
        default:
            return std::nullopt;
    }
}

}  // namespace pc::host
