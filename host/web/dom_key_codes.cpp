/*
 * Turns a browser's key name into a key of the emulated keyboard in two steps. The name first
 * becomes a USB HID usage, by arithmetic for letters, digits and function keys and by a search of
 * a table for the rest; the host keymap then turns the usage into a set-1 key. Names must match
 * exactly, including case, and an unknown one gives an empty result at either entry point.
 */
#include "host/web/dom_key_codes.h"

#include <array>

#include "host/core/host_keymap.h"

namespace pc::host {

namespace {

struct Named {
    std::string_view code;
    int usage;
};

// The names that are not a letter, a digit or a function key.
constexpr std::array<Named, 56> kNamed = {{
    {"Enter", 0x28},
    {"Escape", 0x29},
    {"Backspace", 0x2A},
    {"Tab", 0x2B},
    {"Space", 0x2C},
    {"Minus", 0x2D},
    {"Equal", 0x2E},
    {"BracketLeft", 0x2F},
    {"BracketRight", 0x30},
    {"Backslash", 0x31},
    {"Semicolon", 0x33},
    {"Quote", 0x34},
    {"Backquote", 0x35},
    {"Comma", 0x36},
    {"Period", 0x37},
    {"Slash", 0x38},
    {"CapsLock", 0x39},
    {"PrintScreen", 0x46},
    {"ScrollLock", 0x47},
    {"Pause", 0x48},
    {"Insert", 0x49},
    {"Home", 0x4A},
    {"PageUp", 0x4B},
    {"Delete", 0x4C},
    {"End", 0x4D},
    {"PageDown", 0x4E},
    {"ArrowRight", 0x4F},
    {"ArrowLeft", 0x50},
    {"ArrowDown", 0x51},
    {"ArrowUp", 0x52},
    {"NumLock", 0x53},
    {"NumpadDivide", 0x54},
    {"NumpadMultiply", 0x55},
    {"NumpadSubtract", 0x56},
    {"NumpadAdd", 0x57},
    {"NumpadEnter", 0x58},
    {"Numpad1", 0x59},
    {"Numpad2", 0x5A},
    {"Numpad3", 0x5B},
    {"Numpad4", 0x5C},
    {"Numpad5", 0x5D},
    {"Numpad6", 0x5E},
    {"Numpad7", 0x5F},
    {"Numpad8", 0x60},
    {"Numpad9", 0x61},
    {"Numpad0", 0x62},
    {"NumpadDecimal", 0x63},
    {"IntlBackslash", 0x64},
    {"ControlLeft", 0xE0},
    {"ShiftLeft", 0xE1},
    {"AltLeft", 0xE2},
    {"MetaLeft", 0xE3},
    {"ControlRight", 0xE4},
    {"ShiftRight", 0xE5},
    {"AltRight", 0xE6},
    {"MetaRight", 0xE7},
}};

// "Key" + A-Z, "Digit" + 0-9, "F" + 1-12; -1 for anything else.
int usage_of_pattern(std::string_view code) {
    // HID numbers the letters in a row from 0x04, so "KeyC" gives 0x04 + 2 = 0x06.
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
        return 0x04 + (code[3] - 'A');
    // HID puts 0 after 9: "Digit1" is 0x1E, "Digit9" 0x26 and "Digit0" 0x27.
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
        return code[5] == '0' ? 0x27 : 0x1E + (code[5] - '1');
    if ((code.size() == 2 || code.size() == 3) && code[0] == 'F') {
        int n = 0;
        for (char c : code.substr(1)) {
            if (c < '0' || c > '9') return -1;
            n = n * 10 + (c - '0');
        }
        // "F12" gives n = 12 and 0x3A + 11 = 0x45. A leading zero is refused, so "F05" is not
        // taken for F5, and "F0" or "F13" falls through to -1.
        if (code[1] != '0' && n >= 1 && n <= 12) return 0x3A + (n - 1);
    }
    return -1;
}

}  // namespace

std::optional<int> usb_usage_from_dom_code(std::string_view code) {
    if (const int u = usage_of_pattern(code); u >= 0) return u;
    for (const Named& n : kNamed)
        if (n.code == code) return n.usage;
    return std::nullopt;
}

std::optional<ScanKey> set1_key_from_dom_code(std::string_view code) {
    const std::optional<int> usage = usb_usage_from_dom_code(code);
    if (!usage) return std::nullopt;
    return set1_key_from_usb_usage(*usage);
}

}  // namespace pc::host
