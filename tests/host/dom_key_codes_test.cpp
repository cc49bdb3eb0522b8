#include "host/web/dom_key_codes.h"

#include <gtest/gtest.h>

namespace pc::host {
namespace {

// The keys the games use reach the emulated keyboard as the same set-1 keys that the key
// scripts name: a page's real key and a scripted key are the same key.
TEST(DomKeyCodes, TheGamesKeysAreTheKeysOfTheScripts) {
    struct Case {
        const char* code;
        const char* script_name;
    };
    const Case cases[] = {
        {"ArrowLeft", "Left"},
        {"ArrowRight", "Right"},
        {"ArrowUp", "Up"},
        {"ArrowDown", "Down"},
        {"Space", "Space"},
        {"Enter", "Enter"},
        {"Escape", "Esc"},
        {"Tab", "Tab"},
        {"Backspace", "Backspace"},
        {"CapsLock", "CapsLock"},
        {"F1", "F1"},
        {"F5", "F5"},
        {"F10", "F10"},
        {"F12", "F12"},
        {"ShiftLeft", "Shift"},
        {"ControlLeft", "Ctrl"},
        {"AltLeft", "Alt"},
        {"KeyA", "a"},
        {"KeyS", "s"},
        {"KeyZ", "z"},
        {"KeyQ", "q"},
        {"Digit0", "0"},
        {"Digit1", "1"},
        {"Digit9", "9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const auto key = set1_key_from_dom_code(c.code);
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(*key, key_by_name(c.script_name).value());
    }
}

TEST(DomKeyCodes, KeysByTheirPlaceGiveSet1Codes) {
    struct Case {
        const char* code;
        ScanKey key;
    };
    const Case cases[] = {
        // AltGr of a Polish keyboard is the right Alt: 0xE0 0x38, Alt to the BIOS.
        {"AltRight", {0x38, true}},
        {"ControlRight", {0x1D, true}},
        {"ShiftRight", {0x36, false}},
        {"F11", {0x57, false}},
        {"Minus", {0x0C, false}},
        {"Equal", {0x0D, false}},
        {"BracketLeft", {0x1A, false}},
        {"Semicolon", {0x27, false}},
        {"Quote", {0x28, false}},
        {"Backquote", {0x29, false}},
        {"Backslash", {0x2B, false}},
        {"Comma", {0x33, false}},
        {"Period", {0x34, false}},
        {"Slash", {0x35, false}},
        {"IntlBackslash", {0x56, false}},
        {"Insert", {0x52, true}},
        {"Delete", {0x53, true}},
        {"Home", {0x47, true}},
        {"End", {0x4F, true}},
        {"PageUp", {0x49, true}},
        {"PageDown", {0x51, true}},
        {"NumpadEnter", {0x1C, true}},
        {"NumpadDivide", {0x35, true}},
        {"Numpad4", {0x4B, false}},
        {"Numpad0", {0x52, false}},
        {"NumpadDecimal", {0x53, false}},
        {"NumLock", {0x45, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(set1_key_from_dom_code(c.code), c.key);
    }
}

TEST(DomKeyCodes, HostKeysAndUnknownNamesGiveNoKey) {
    // Known keys that belong to the host: a name, but no key of the emulated PC.
    for (const char* code : {"MetaLeft", "MetaRight", "PrintScreen", "Pause"}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(usb_usage_from_dom_code(code).has_value());
        EXPECT_FALSE(set1_key_from_dom_code(code).has_value());
    }
    // Names that are no key at all (the codes are case-sensitive).
    for (const char* code :
         {"", "keya", "KEYA", "Key", "KeyAA", "Key1", "Digit", "Digit10", "DigitA", "F", "F0",
          "F01", "F13", "F1a", "Unidentified", "Fn", "AudioVolumeUp", "Space "}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(usb_usage_from_dom_code(code).has_value());
        EXPECT_FALSE(set1_key_from_dom_code(code).has_value());
    }
}

}  // namespace
}  // namespace pc::host
