// Host key presses through the keyboard controller, the BIOS keyboard handler and the
// keyboard services up to getch.
#include <gtest/gtest.h>

#include "platform/bios.h"
#include "platform/keyboard_controller.h"
#include "platform/pc.h"
#include "support/machine_fixture.h"

namespace pc {
namespace {

using testing::MachineTest;

// Presses and releases keys by scan code on the emulated keyboard and lets virtual time pass, so
// that the interrupt handler has run before a test looks at the result. The tests then take key
// words from the BIOS or characters from getch, or read the shift flags and the log. A key word
// carries a code in its high byte and the character in its low byte, 0 for keys without one.
class BiosKeyboard : public MachineTest {
  protected:
    void press(std::uint8_t scan, bool ext = false) {
        m().keyboard().key_down(scan, ext);
        // Five virtual milliseconds give the key time to reach the BIOS and stay far below the
        // half-second repeat delay, so that a press gives a single key.
        m().spend(5 * kMillisecond);
    }
    void release(std::uint8_t scan, bool ext = false) {
        m().keyboard().key_up(scan, ext);
        m().spend(5 * kMillisecond);
    }
    std::uint16_t next_key() { return bios_read_key(); }
};

struct KeyCase {
    const char* name;
    std::vector<std::uint8_t> modifiers;  // held during the key
    std::uint8_t scan;
    bool extended;
    bool caps;
    std::uint16_t expected;
};

class BiosKeyTable : public BiosKeyboard, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(BiosKeyTable, KeyGivesItsBiosCode) {
    const KeyCase& c = GetParam();
    if (c.caps) {
        press(0x3A);
        release(0x3A);
    }
    // Modifier codes lie below 0x80, so the mask changes only the 0xB8 marker: it becomes scan
    // 0x38 with the extended flag set.
    for (std::uint8_t mod : c.modifiers) press(mod & 0x7F, mod == 0xB8);
    press(c.scan, c.extended);
    release(c.scan, c.extended);
    for (std::uint8_t mod : c.modifiers) release(mod & 0x7F, mod == 0xB8);
    // Must stop the test on failure, because reading from an empty buffer waits for a key.
    ASSERT_TRUE(bios_key_ready()) << c.name;
    EXPECT_EQ(next_key(), c.expected) << c.name;
    EXPECT_FALSE(bios_key_ready()) << c.name;
}

// 0xB8 stands for the right Alt key (0xE0 0x38).
INSTANTIATE_TEST_SUITE_P(
    Us, BiosKeyTable,
    ::testing::Values(KeyCase{"a", {}, 0x1E, false, false, 0x1E61},
                      KeyCase{"Shift+a", {0x2A}, 0x1E, false, false, 0x1E41},
                      KeyCase{"CapsLock a", {}, 0x1E, false, true, 0x1E41},
                      KeyCase{"CapsLock Shift+a", {0x2A}, 0x1E, false, true, 0x1E61},
                      KeyCase{"CapsLock 1", {}, 0x02, false, true, 0x0231},
                      KeyCase{"Shift+1", {0x36}, 0x02, false, false, 0x0221},
                      KeyCase{"Alt+a", {0x38}, 0x1E, false, false, 0x1E00},
                      KeyCase{"AltGr+a", {0xB8}, 0x1E, false, false, 0x1E00},
                      KeyCase{"Alt+s", {0x38}, 0x1F, false, false, 0x1F00},
                      KeyCase{"Ctrl+c", {0x1D}, 0x2E, false, false, 0x2E03},
                      KeyCase{"Enter", {}, 0x1C, false, false, 0x1C0D},
                      KeyCase{"Esc", {}, 0x01, false, false, 0x011B},
                      KeyCase{"Space", {}, 0x39, false, false, 0x3920},
                      KeyCase{"Backspace", {}, 0x0E, false, false, 0x0E08},
                      KeyCase{"grey Left", {}, 0x4B, true, false, 0x4B00},
                      KeyCase{"grey Up", {}, 0x48, true, false, 0x4800},
                      KeyCase{"keypad Right", {}, 0x4D, false, false, 0x4D00},
                      KeyCase{"F5", {}, 0x3F, false, false, 0x3F00},
                      KeyCase{"F12", {}, 0x58, false, false, 0x8600}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores in these names, so "Shift+a" becomes
        // "Shift_a".
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(BiosKeyboard, ShiftFlagsFollowTheModifiers) {
    press(0x2A);
    EXPECT_EQ(bios_shift_flags() & 0x03, 0x02);
    press(0x38);
    EXPECT_EQ(bios_shift_flags() & 0x08, 0x08);
    release(0x38);
    release(0x2A);
    // 0x0B joins the two Shift bits (0x03) and the Alt bit (0x08) tested above.
    EXPECT_EQ(bios_shift_flags() & 0x0B, 0);
    // Caps Lock toggles once per press, not on the keyboard's repeats.
    press(0x3A);
    m().spend(2 * kSecond);
    release(0x3A);
    EXPECT_EQ(bios_shift_flags() & 0x40, 0x40);
}

TEST_F(BiosKeyboard, HeldKeyRepeatsAfterHalfASecondAboutElevenTimesASecond) {
    m().keyboard().key_down(0x1E, false);
    m().spend(499 * kMillisecond);
    int count = 0;
    while (bios_key_ready()) {
        next_key();
        ++count;
    }
    EXPECT_EQ(count, 1);
    // Adds one second of repeating to the 499 ms already spent. The buffer was drained before, and
    // about eleven repeats fit into its 15 places, so none are lost from the count.
    m().spend(1001 * kMillisecond);  // 1.5 s after the press
    while (bios_key_ready()) {
        next_key();
        ++count;
    }
    m().keyboard().key_up(0x1E, false);
    EXPECT_GE(count, 1 + 10);
    EXPECT_LE(count, 1 + 12);
}

TEST_F(BiosKeyboard, GetchGivesZeroThenTheScanCodeForKeysWithoutCharacter) {
    press(0x4B, true);
    release(0x4B, true);
    press(0x1E);
    release(0x1E);
    EXPECT_EQ(kbhit(), 1);
    // The word 0x4B00 takes two calls, first 0 and then its high byte, while the 'a' behind it
    // stays queued for the third.
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(getch(), 0x4B);
    EXPECT_EQ(getch(), 'a');
    EXPECT_EQ(kbhit(), 0);
}

TEST_F(BiosKeyboard, ReadKeyWaitsForAKeyPressedLater) {
    // A key arrives 300 ms from now while the program waits in the BIOS.
    struct Later {
        static void press(void* ctx, Time) {
            static_cast<KeyboardController*>(ctx)->key_down(0x1C, false);
        }
    };
    const int slot = m().scheduler().add_slot(&Later::press, &m().keyboard());
    m().scheduler().schedule(slot, m().now() + 300 * kMillisecond);
    const Time before = m().now();
    // The buffer is empty, so the call itself has to let virtual time run until the scheduled
    // press.
    EXPECT_EQ(next_key(), 0x1C0D);
    EXPECT_GE(m().now() - before, 300 * kMillisecond);
    EXPECT_LT(m().now() - before, 310 * kMillisecond);
}

TEST_F(BiosKeyboard, FullBufferDropsFurtherKeys) {
    for (int i = 0; i < 20; ++i) {
        press(0x1E);
        release(0x1E);
    }
    // With all 16 words filled, head and tail would be equal, which means empty. So 15 of the 20
    // presses remain.
    int count = 0;
    while (bios_key_ready()) {
        next_key();
        ++count;
    }
    EXPECT_EQ(count, 15);  // 16 words, one always free
}

TEST_F(BiosKeyboard, LogNamesKeysWithTheirScanCodes) {
    press(0x4B, true);
    release(0x4B, true);
    const std::string& log = m().log().captured();
    // The e0 in front of 4b marks the extended key.
    EXPECT_NE(log.find("key down e04b"), std::string::npos);
    EXPECT_NE(log.find("key up e04b"), std::string::npos);
}

}  // namespace
}  // namespace pc
