/*
 * Feeds set-1 scan codes to the emulated keyboard and checks what the game makes of them. Between
 * install_keys and restore_keys the tests look at global flags, the sound switch and the interrupt
 * vector, so each test that installs the handler also restores it. The read_key tests leave the
 * handler out, because read_key takes its keys from the BIOS. Emulated time has to run after a key
 * event before its effect can be seen.
 */
#include "shooter/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard_controller.h"
#include "platform/machine.h"
#include "support/shooter_fixture.h"

namespace shooter {
namespace {

using pc::kMillisecond;

// A grey key has the same number as its keypad twin and differs in the `extended` argument.
constexpr std::uint8_t kEsc = 0x01, kEnter = 0x1C, kSpace = 0x39, kLeft = 0x4B, kRight = 0x4D,
                       kUp = 0x48, kDown = 0x50, kF5 = 0x3F, kAlt = 0x38, kLeftShift = 0x2A,
                       kRightShift = 0x36, kCapsLock = 0x3A, kA = 0x1E, kB = 0x30;

class KeyboardTest : public testing::ShooterTest {
  protected:
    // The 5 ms let the scan code arrive and its interrupt be served before the test looks at the
    // result.
    void down(std::uint8_t scan, bool extended = false) {
        m().keyboard().key_down(scan, extended);
        run(5 * kMillisecond);
    }
    void up(std::uint8_t scan, bool extended = false) {
        m().keyboard().key_up(scan, extended);
        run(5 * kMillisecond);
    }
    // The five flags as "lrsne" digits: left, right, space, enter, esc.
    static std::string flags() {
        // A flag that held anything but 0 or 1 would give another character (2 gives '2') and fail
        // the comparison, so the exact value is checked too.
        std::string s;
        for (std::uint8_t f : {key_left, key_right, key_space, key_enter, key_esc})
            s += static_cast<char>('0' + f);
        return s;
    }
};

struct Event {
    bool press;
    std::uint8_t scan;
    bool extended = false;
};
// D is a press and U a release, so that a row of the table reads as the sequence of keys.
Event D(std::uint8_t scan, bool extended = false) {
    return {true, scan, extended};
}
Event U(std::uint8_t scan, bool extended = false) {
    return {false, scan, extended};
}

struct FlagCase {
    const char* name;
    std::vector<Event> events;
    const char* expected;  // left, right, space, enter, esc
};

TEST_F(KeyboardTest, FlagsFollowPressesAndReleases) {
    // The last arrow pressed decides: each arrow press cancels the direction before it, and Up and
    // Down set none of their own. Releasing the newer arrow does not bring back an older one still
    // held, hence "00000" after left, right, right released.
    const FlagCase cases[] = {
        {"esc pressed", {D(kEsc)}, "00001"},
        {"esc released", {D(kEsc), U(kEsc)}, "00000"},
        {"enter pressed", {D(kEnter)}, "00010"},
        {"enter released", {D(kEnter), U(kEnter)}, "00000"},
        {"space pressed", {D(kSpace)}, "00100"},
        {"space released", {D(kSpace), U(kSpace)}, "00000"},
        {"left pressed", {D(kLeft)}, "10000"},
        {"left released", {D(kLeft), U(kLeft)}, "00000"},
        {"right pressed", {D(kRight)}, "01000"},
        {"right released", {D(kRight), U(kRight)}, "00000"},
        {"left then right", {D(kLeft), D(kRight)}, "01000"},
        {"left then right, right released", {D(kLeft), D(kRight), U(kRight)}, "00000"},
        {"right then left, left released", {D(kRight), D(kLeft), U(kLeft)}, "00000"},
        {"left held, pressed again", {D(kLeft), D(kRight), U(kRight), D(kLeft)}, "10000"},
        {"up stops left", {D(kLeft), D(kUp)}, "00000"},
        {"down stops right", {D(kRight), D(kDown)}, "00000"},
        {"up released leaves left stopped", {D(kLeft), D(kUp), U(kUp)}, "00000"},
        {"left after down", {D(kDown), D(kLeft)}, "10000"},
        {"arrows leave the other keys", {D(kSpace), D(kEnter), D(kLeft), D(kUp)}, "00110"},
        {"grey left", {D(kLeft, true)}, "10000"},
        {"grey left released", {D(kLeft, true), U(kLeft, true)}, "00000"},
        {"grey right after keypad left", {D(kLeft), D(kRight, true)}, "01000"},
        {"grey up stops right", {D(kRight), D(kUp, true)}, "00000"},
        {"other keys change nothing",
         {D(kSpace), D(kA), U(kA), D(kLeftShift), D(0x3B), U(0x3B), D(kAlt)},
         "00100"},
    };
    // Each row starts from cleared flags because install_keys zeroes them. The handler is taken
    // out before the leftover releases, and without those a key still held could go on repeating
    // into the next row.
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.name);
        install_keys();
        for (const Event& e : c.events) e.press ? down(e.scan, e.extended) : up(e.scan, e.extended);
        EXPECT_EQ(flags(), c.expected);
        restore_keys();
        // Release whatever is still held, outside the handler.
        for (const Event& e : c.events) up(e.scan, e.extended);
    }
}

TEST_F(KeyboardTest, InstallClearsFlagsSoAHeldKeyActsFromItsNextPress) {
    // All five start at 1, so the zeros afterwards can come only from install_keys.
    for (volatile std::uint8_t* flag : {&key_left, &key_right, &key_space, &key_enter, &key_esc})
        *flag = 1;
    install_keys();
    EXPECT_EQ(flags(), "00000");
    restore_keys();
}

TEST_F(KeyboardTest, TypematicRepeatsKeepAHeldFlagSet) {
    install_keys();
    down(kRight);
    // Looking at every millisecond catches a flag that drops for a moment between two repeats.
    for (int ms = 0; ms < 1500; ++ms) {
        run(kMillisecond);
        ASSERT_EQ(key_right, 1) << "after " << ms << " ms";
    }
    up(kRight);
    EXPECT_EQ(key_right, 0);
    restore_keys();
}

TEST_F(KeyboardTest, AnUpTapStopsAHeldLeftForGood) {
    // The keyboard repeats only the last key pressed: after Up, Left sends nothing more.
    install_keys();
    down(kLeft);
    run(700 * kMillisecond);
    down(kUp);
    up(kUp);
    // A repeat of Left within this second would set key_left again; the wait shows that none
    // comes.
    run(1000 * kMillisecond);
    EXPECT_EQ(key_left, 0);
    restore_keys();
}

TEST_F(KeyboardTest, F5TogglesTheSoundOncePerPress) {
    install_keys();
    // The values below depend on starting with the sound on: the press makes it 0, the release
    // leaves it, the second press makes it 1.
    ASSERT_EQ(sound_on, 1);
    down(kF5);
    EXPECT_EQ(sound_on, 0);
    up(kF5);
    EXPECT_EQ(sound_on, 0);
    down(kF5);
    up(kF5);
    EXPECT_EQ(sound_on, 1);
    restore_keys();
}

TEST_F(KeyboardTest, F5HeldTogglesOncePerTypematicRepeat) {
    using pc::KeyboardController;
    constexpr pc::Time kHold = 1000 * kMillisecond;
    // The press, then the repeats at the typematic delay and every period after it.
    const int repeats = 1 + static_cast<int>((kHold - KeyboardController::kTypematicDelay) /
                                             KeyboardController::kTypematicPeriod);
    install_keys();
    // Pressed directly, not through down(), whose 5 ms would pass before the counting starts;
    // `last` still holds the value from before the press.
    m().keyboard().key_down(kF5, false);
    int toggles = 0;
    std::uint8_t last = sound_on;
    for (pc::Time t = 0; t < kHold; t += kMillisecond) {
        run(kMillisecond);
        if (sound_on != last) ++toggles;
        last = sound_on;
    }
    m().keyboard().key_up(kF5, false);
    run(5 * kMillisecond);
    EXPECT_EQ(toggles, 1 + repeats);
    restore_keys();
}

TEST_F(KeyboardTest, NoKeyReachesTheBiosWhileInstalled) {
    // Interrupt 9 is the keyboard's. The vector is kept here so that the end of the test can prove
    // the same handler is back.
    const pc::Isr bios_handler = pc::getvect(9);
    install_keys();
    EXPECT_NE(pc::getvect(9), bios_handler);
    for (std::uint8_t scan : {kA, kB, kEnter, kSpace, kEsc}) {
        down(scan);
        up(scan);
    }
    // Shift is still down when the BIOS flags are read, so a zero means that the BIOS did not see
    // the press. It is released before restore_keys, so the BIOS does not get a lone release
    // either.
    down(kLeftShift);
    down(kCapsLock);
    up(kCapsLock);
    EXPECT_FALSE(pc::bios_key_ready());
    EXPECT_EQ(pc::bios_shift_flags(), 0);
    up(kLeftShift);
    restore_keys();

    EXPECT_EQ(pc::getvect(9), bios_handler);
    EXPECT_TRUE(m().exit_report().vectors_replaced.empty());
    // The BIOS sees keys again, and nothing pressed before is waiting.
    tap(kB);
    // A small 'b' also shows that neither Shift nor Caps Lock got through: either one would have
    // made it 'B'.
    EXPECT_EQ(read_key(), 'b');
    EXPECT_FALSE(pc::bios_key_ready());
}

TEST_F(KeyboardTest, AcknowledgeLeavesTheOtherBitsOfPortBAsTheyWere) {
    // On the PC, bits 0 and 1 of port 61h control timer 2's gate and the speaker, so a handler
    // that acknowledges a key there has to keep them. Bit 0 is set and bits 1-3 are clear, which
    // shows up a change either way.
    pc::outportb(0x61, 0x01);
    install_keys();
    down(kSpace);
    up(kSpace);
    EXPECT_EQ(key_space, 0);
    // Bits 4 and 5 read back are status bits; the ones written are bits 0-3.
    EXPECT_EQ(m().port_b().value() & 0x0F, 0x01);
    restore_keys();
}

// --- read_key ---

struct ReadKeyCase {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    std::string name;
    bool alt, shift, right_shift, caps;
    std::uint8_t scan;
    bool extended;
    // A character's own code, or 256 + scan code for a key that gives no character, so the two
    // ranges cannot meet.
    std::uint16_t expected;
};

class ReadKeyTest : public KeyboardTest, public ::testing::WithParamInterface<ReadKeyCase> {};

TEST_P(ReadKeyTest, GivesTheKeyCode) {
    const ReadKeyCase& c = GetParam();
    // Caps Lock is a toggle and is tapped beforehand; Alt and Shift have to be held around the key
    // itself.
    if (c.caps) tap(kCapsLock);
    if (c.alt) down(kAlt);
    if (c.shift) down(kLeftShift);
    if (c.right_shift) down(kRightShift);
    tap(c.scan, c.extended);
    EXPECT_EQ(read_key(), c.expected);
    if (c.right_shift) up(kRightShift);
    if (c.shift) up(kLeftShift);
    if (c.alt) up(kAlt);
}

std::vector<ReadKeyCase> read_key_cases() {
    struct Letter {
        char name;
        std::uint8_t scan;
        std::uint16_t small, capital;
    };
    const Letter letters[] = {
        {'A', 0x1E, 0x86, 0x8F}, {'C', 0x2E, 0x8D, 0x95}, {'E', 0x12, 0x91, 0x90},
        {'L', 0x26, 0x92, 0x9C}, {'N', 0x31, 0xA4, 0xA5}, {'O', 0x18, 0xA2, 0xA3},
        {'S', 0x1F, 0x9E, 0x98}, {'X', 0x2D, 0xA6, 0xA0}, {'Z', 0x2C, 0xA7, 0xA1},
    };
    std::vector<ReadKeyCase> cases;
    // Shift and Caps Lock cancel each other: for A, Alt gives 0x86, Alt with either of them 0x8F,
    // and Alt with both 0x86 again. Nine letters make 36 cases.
    for (const Letter& l : letters) {
        const std::string n(1, l.name);
        cases.push_back({"Alt" + n, true, false, false, false, l.scan, false, l.small});
        cases.push_back({"AltShift" + n, true, true, false, false, l.scan, false, l.capital});
        cases.push_back({"AltCaps" + n, true, false, false, true, l.scan, false, l.capital});
        cases.push_back({"AltShiftCaps" + n, true, true, false, true, l.scan, false, l.small});
    }
    cases.push_back({"AltRightShiftE", true, false, true, false, 0x12, false, 0x90});
    // A letter missing from the table above gives 256 + scan code with Alt, whatever Shift or Caps
    // Lock say: B is 256 + 48 = 304.
    cases.push_back({"AltB", true, false, false, false, kB, false, 256 + 0x30});
    cases.push_back({"AltShiftB", true, true, false, false, kB, false, 256 + 0x30});
    cases.push_back({"AltCapsD", true, false, false, true, 0x20, false, 256 + 0x20});
    cases.push_back({"PlainA", false, false, false, false, kA, false, 'a'});
    cases.push_back({"ShiftA", false, true, false, false, kA, false, 'A'});
    cases.push_back({"Esc", false, false, false, false, kEsc, false, 27});
    cases.push_back({"Enter", false, false, false, false, kEnter, false, 13});
    cases.push_back({"Up", false, false, false, false, kUp, false, 256 + 0x48});
    cases.push_back({"GreyUp", false, false, false, false, kUp, true, 256 + 0x48});
    cases.push_back({"F5", false, false, false, false, kF5, false, 256 + 0x3F});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Keys, ReadKeyTest, ::testing::ValuesIn(read_key_cases()),
                         [](const ::testing::TestParamInfo<ReadKeyCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace shooter
