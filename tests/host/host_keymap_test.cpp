/*
 * Checks the lookup from a host key's USB usage number to the set-1 scan code and extended flag
 * that the emulated keyboard takes. One table holds keys that have a counterpart, and the second
 * test holds numbers that must give no key.
 */
#include "host/core/host_keymap.h"

#include <gtest/gtest.h>

namespace pc::host {
namespace {

// USB HID keyboard usages (SDL scancodes have the same numbers).
TEST(HostKeymap, KeysByPositionGiveSet1Codes) {
    struct Case {
        int usage;
        const char* what;
        ScanKey key;
    };
    // Several pairs share a scan code and differ only in the extended flag: keypad 4 and Left are
    // both 0x4B, left and right Ctrl both 0x1D. A lookup that lost the flag would mix them up.
    const Case cases[] = {
        {0x04, "A", {0x1E, false}},
        {0x1D, "Z", {0x2C, false}},
        {0x14, "Q", {0x10, false}},
        {0x1E, "1", {0x02, false}},
        {0x27, "0", {0x0B, false}},
        {0x28, "Enter", {0x1C, false}},
        {0x29, "Esc", {0x01, false}},
        {0x2A, "Backspace", {0x0E, false}},
        {0x2B, "Tab", {0x0F, false}},
        {0x2C, "Space", {0x39, false}},
        {0x39, "Caps Lock", {0x3A, false}},
        {0x3A, "F1", {0x3B, false}},
        {0x3E, "F5", {0x3F, false}},
        {0x43, "F10", {0x44, false}},
        {0x44, "F11", {0x57, false}},
        {0x45, "F12", {0x58, false}},
        {0xE0, "left Ctrl", {0x1D, false}},
        {0xE1, "left Shift", {0x2A, false}},
        {0xE2, "left Alt", {0x38, false}},
        {0xE5, "right Shift", {0x36, false}},
        {0x64, "102nd key", {0x56, false}},
        {0x5C, "keypad 4", {0x4B, false}},
        {0x60, "keypad 8", {0x48, false}},
        {0x5D, "keypad 5", {0x4C, false}},
        // Grey keys send 0xE0 first.
        {0x52, "Up", {0x48, true}},
        {0x50, "Left", {0x4B, true}},
        {0x4F, "Right", {0x4D, true}},
        {0x51, "Down", {0x50, true}},
        {0x49, "Insert", {0x52, true}},
        {0x4C, "Delete", {0x53, true}},
        {0x4A, "Home", {0x47, true}},
        {0x4D, "End", {0x4F, true}},
        {0x4B, "Page Up", {0x49, true}},
        {0x4E, "Page Down", {0x51, true}},
        {0xE4, "right Ctrl", {0x1D, true}},
        {0xE6, "right Alt / AltGr", {0x38, true}},
        {0x58, "keypad Enter", {0x1C, true}},
        {0x54, "keypad /", {0x35, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto key = set1_key_from_usb_usage(c.usage);
        // Stops the test before an empty result is dereferenced; the cases after it are then not
        // run.
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(key->scan, c.key.scan);
        EXPECT_EQ(key->extended, c.key.extended);
    }
}

// 0x200 and -1 do not fit in a byte and must be refused as they are, not cut down to 0x00 and
// 0xFF.
TEST(HostKeymap, HostOnlyKeysAreNotSent) {
    for (int usage : {0x00, 0x46 /* Print Screen */, 0x48 /* Pause */, 0xE3 /* left GUI */,
                      0xE7 /* right GUI */, 0x7F /* mute */, 0x200, -1})
        EXPECT_FALSE(set1_key_from_usb_usage(usage).has_value()) << usage;
}

}  // namespace
}  // namespace pc::host
