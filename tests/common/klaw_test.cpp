// KLAW: the flags of a game round's keys, the BIOS handler behind it and the empty
// type-ahead buffer.
#include "common/klaw.h"

#if defined(PC_VARIANT_HURDLES) || defined(PC_VARIANT_CRATES)

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/keyboard_controller.h"
#include "platform/pc.h"
#include "support/machine_fixture.h"

namespace {

using pc::KeyboardController;
using pc::kMillisecond;

// Plays key presses into the emulated keyboard and watches the flags esc, spacja and, in crates,
// soundkey, which change while the KLAW handler is installed. Each test brackets its round with
// init_klaw and restore_klaw, because the handler occupies interrupt vector 9 in between. Machine
// time has to pass after a key event for its effects to be seen, so the helpers spend some. The
// BIOS shift flags and type-ahead buffer show what the previous handler did with the same keys.
constexpr std::uint8_t kEsc = 0x01;
constexpr std::uint8_t kSpace = 0x39;
constexpr std::uint8_t kS = 0x1F;

class KlawTest : public pc::testing::MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        // The flags are globals that outlive a test, so a value left by an earlier one must be
        // cleared here.
        esc = 0;
        spacja = 0;
#if defined(PC_VARIANT_CRATES)
        soundkey = 1;
#endif
        // Saved before a test calls init_klaw, so this is the handler that restore_klaw has to put
        // back.
        bios_keyboard_ = m().get_vector(9);
    }

    void down(std::uint8_t scan, bool extended = false) {
        m().keyboard().key_down(scan, extended);
        // Long enough for the key to be handled, yet far below the typematic delay, so a short
        // press brings no repeat.
        m().spend(5 * kMillisecond);
    }
    void up(std::uint8_t scan, bool extended = false) {
        m().keyboard().key_up(scan, extended);
        m().spend(5 * kMillisecond);
    }
    // The BIOS data area at segment 0x40 keeps the buffer's head at 0x1A and its tail at 0x1C;
    // equal values mean an empty buffer.
    std::uint16_t buffer_head() {
        return pc::peek(0x40, 0x1A);
    }
    std::uint16_t buffer_tail() {
        return pc::peek(0x40, 0x1C);
    }

    pc::Isr bios_keyboard_ = nullptr;
};

TEST_F(KlawTest, PressSetsItsFlagAndReleaseLeavesItAlone) {
    struct Case {
        std::uint8_t scan;
        volatile std::uint8_t* flag;
        volatile std::uint8_t* other;
    };
    const Case cases[] = {{kEsc, &esc, &spacja}, {kSpace, &spacja, &esc}};
    init_klaw();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scan);
        down(c.scan);
        EXPECT_EQ(*c.flag, 1);
        EXPECT_EQ(*c.other, 0);
        *c.flag = 0;
        // The release code is the press code with bit 7 set, 0x81 for Esc; a handler that ignored
        // that bit would set the flag again.
        up(c.scan);
        EXPECT_EQ(*c.flag, 0) << "the release code set the flag";
        EXPECT_EQ(*c.other, 0);
    }
    restore_klaw();
}

TEST_F(KlawTest, HeldKeySetsTheClearedFlagAgainOnEveryRepeat) {
    init_klaw();
    down(kSpace);
    ASSERT_EQ(spacja, 1);
    spacja = 0;
    // No repeat before the typematic delay ...
    m().spend(KeyboardController::kTypematicDelay - 20 * kMillisecond);
    EXPECT_EQ(spacja, 0);
    // ... then one with every repeat.
    for (int repeat = 0; repeat < 3; ++repeat) {
        SCOPED_TRACE(repeat);
        // With a delay of 500 ms and a period of 92 ms, the clock stands at 485 ms after the press
        // here. The three slices end at 577, 669 and 761 ms and so hold the repeats at 500, 592
        // and 684 ms, one each.
        m().spend(KeyboardController::kTypematicPeriod);
        EXPECT_EQ(spacja, 1);
        spacja = 0;
    }
    up(kSpace);
    // A whole delay without the key shows that the release stopped the repeats.
    m().spend(KeyboardController::kTypematicDelay);
    EXPECT_EQ(spacja, 0);
    EXPECT_EQ(esc, 0);
    restore_klaw();
}

TEST_F(KlawTest, OtherKeysAndGreyKeysChangeNoFlag) {
    struct Key {
        std::uint8_t scan;
        bool extended;
    };
    std::vector<Key> keys = {
        {0x48, true},
        {0x4B, true},
        {0x4D, true},
        {0x50, true},  // grey arrows (E0 ...)
        {0x1C, true},
        {0x1D, true},
        {0x52, true},
        {0x38, true},  // keypad Enter, right Ctrl,
                       // Insert, right Alt
        {0x1C, false},
        {0x1E, false},
        {0x3B, false},
        {0x02, false},  // Enter, A, F1, 1
        {0x2A, false},
        {0x0F, false},
        {0x48, false},
        {0x0E, false},  // Shift, Tab, keypad 8, BS
    };
#if defined(PC_VARIANT_HURDLES)
    keys.push_back({kS, false});  // only crates has the S key
#endif
    init_klaw();
    for (const Key& k : keys) {
        // The cast is needed because a std::uint8_t would be streamed as a character instead of a
        // number.
        SCOPED_TRACE(::testing::Message() << (k.extended ? "e0 " : "") << int(k.scan));
        tap(k.scan, k.extended);
        EXPECT_EQ(esc, 0);
        EXPECT_EQ(spacja, 0);
#if defined(PC_VARIANT_CRATES)
        EXPECT_EQ(soundkey, 1);
#endif
    }
    restore_klaw();
}

TEST_F(KlawTest, PreviousHandlerKeepsTheShiftStates) {
    init_klaw();
    down(0x2A);  // left Shift
    // KLAW has no flag for Shift, so this bit can change only if the key is passed on to the BIOS
    // handler.
    EXPECT_TRUE(pc::bios_shift_flags() & pc::shift::kLeftShift);
    up(0x2A);
    EXPECT_FALSE(pc::bios_shift_flags() & pc::shift::kLeftShift);
    restore_klaw();
}

TEST_F(KlawTest, NoKeyReachesConsoleInputDuringARound) {
    init_klaw();
    for (std::uint8_t scan : {std::uint8_t{0x1E}, std::uint8_t{0x30}, std::uint8_t{0x1C}, kSpace,
                              kEsc, std::uint8_t{0x02}}) {
        tap(scan);
        // Checked after each key, so the buffer must be emptied during the round and not just by
        // restore_klaw.
        EXPECT_EQ(buffer_head(), buffer_tail()) << "key " << int(scan) << " stayed buffered";
    }
    tap(0x48, true);
    EXPECT_EQ(buffer_head(), buffer_tail());
    restore_klaw();

    EXPECT_EQ(pc::kbhit(), 0);
    EXPECT_EQ(m().get_vector(9), bios_keyboard_);
    // After the round keys are buffered again, and the first one is the one typed now.
    tap(0x30);  // b
    ASSERT_EQ(pc::kbhit(), 1);
    EXPECT_EQ(pc::getch(), 'b');
    EXPECT_EQ(pc::kbhit(), 0);
}

TEST_F(KlawTest, KeysBufferedBeforeTheRoundAreDroppedByTheFirstKeyOfIt) {
    tap(0x1E);
    tap(0x30);
    ASSERT_EQ(pc::kbhit(), 1);
    init_klaw();
    // This key empties the buffer of the earlier a and b and is dropped itself, so nothing is left
    // to read after the round.
    tap(0x2E);  // c
    restore_klaw();
    EXPECT_EQ(pc::kbhit(), 0);
}

TEST_F(KlawTest, RestorePutsTheKeyboardVectorBack) {
    init_klaw();
    EXPECT_NE(m().get_vector(9), bios_keyboard_);
    restore_klaw();
    EXPECT_EQ(m().get_vector(9), bios_keyboard_);
    EXPECT_TRUE(m().exit_report().vectors_replaced.empty());
    EXPECT_NE(m().log().captured().find("vector 09 restored"), std::string::npos);
}

#if defined(PC_VARIANT_CRATES)
TEST_F(KlawTest, STogglesSoundkeyOnEveryPressAndRepeat) {
    init_klaw();
    // A tap is a press and a release; if the release toggled too, soundkey would be back at 1.
    tap(kS);
    EXPECT_EQ(soundkey, 0);
    tap(kS);
    EXPECT_EQ(soundkey, 1);

    // Held for 800 ms: the press and the repeats at 500, 592, 684 and 776 ms.
    const pc::Time hold = 800 * kMillisecond;
    int changes = 0;
    std::uint8_t last = soundkey;
    m().keyboard().key_down(kS, false);
    // Steps of 1 ms are much shorter than the repeat period, so two toggles cannot cancel out
    // unseen between two looks.
    for (pc::Time t = 0; t < hold; t += kMillisecond) {
        m().spend(kMillisecond);
        if (soundkey != last) ++changes;
        last = soundkey;
    }
    m().keyboard().key_up(kS, false);
    // 200 ms covers more than two repeat periods, so a toggle by the release or a late repeat
    // would be counted.
    for (int i = 0; i < 200; ++i) {
        m().spend(kMillisecond);
        if (soundkey != last) ++changes;
        last = soundkey;
    }
    // (800 - 1 - 500) / 92 is 3 in whole numbers, plus the first repeat at 500 ms makes 4. The -1
    // leaves out a repeat due exactly when the key goes up.
    const int repeats = 1 + static_cast<int>((hold - 1 - KeyboardController::kTypematicDelay) /
                                             KeyboardController::kTypematicPeriod);
    EXPECT_EQ(changes, 1 + repeats);
    // soundkey was 1 before the hold, so an even number of changes brings it back to 1; the 5 here
    // leave it at 0.
    EXPECT_EQ(soundkey, (1 + repeats) % 2 == 0 ? 1 : 0);
    EXPECT_EQ(esc, 0);
    EXPECT_EQ(spacja, 0);
    restore_klaw();
}
#endif

}  // namespace

#endif
