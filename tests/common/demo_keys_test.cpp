// The demo players' hand: what it sends to the emulated keyboard (the event log shows each
// key going down and up) and when it sees the program's own keyboard handler; their die
// and their pause before going on.
#include "common/demo_keys.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/demo_dice.h"
#include "common/demo_pause.h"
#include "support/machine_fixture.h"

namespace {

using autoplay::Hand;
using autoplay::Key;

constexpr Key kSpace{0x39};
constexpr Key kGreyLeft{0x4B, true};
constexpr Key kPadFour{0x4B};  // the same code as the grey arrow, without 0xE0

using DemoKeysTest = pc::testing::MachineTest;

// Each case drives a new Hand on a freshly booted machine and compares the whole list of key
// events, so a surplus event fails as surely as a lacking one.
TEST_F(DemoKeysTest, SendsAKeyOnlyWhenItsStateChanges) {
    struct Case {
        const char* what;
        std::function<void(Hand&)> act;
        std::vector<std::string> events;
        // Whether the hand should still count the space bar as held once act has run.
        bool space_held;
    };
    const Case cases[] = {
        {"a press", [](Hand& h) { h.hold(kSpace, true); }, {"key down 39"}, true},
        {"pressing a held key again sends nothing",
         [](Hand& h) {
             h.hold(kSpace, true);
             h.hold(kSpace, true);
         },
         {"key down 39"},
         true},
        {"letting go of a key not held sends nothing",
         [](Hand& h) { h.hold(kSpace, false); },
         {},
         false},
        {"a tap: down, then lifted",
         [](Hand& h) {
             h.hold(kSpace, true);
             // lift reports whether it let go of a key that was down, so the second call returns
             // false and adds no event to the log.
             EXPECT_TRUE(h.lift(kSpace));
             EXPECT_FALSE(h.lift(kSpace)) << "lifted once only";
         },
         {"key down 39", "key up 39"},
         false},
        {"a grey key and the keypad key of the same code are two keys",
         [](Hand& h) {
             h.hold(kGreyLeft, true);
             h.hold(kPadFour, true);
             // Only the grey key goes up. If the hand told keys apart by code alone, the keypad
             // key would be released with it, or its press would never have been sent.
             h.hold(kGreyLeft, false);
             EXPECT_TRUE(h.holds(kPadFour));
         },
         {"key down e04b", "key down 4b", "key up e04b"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boot();
        Hand hand(m());
        c.act(hand);
        EXPECT_EQ(log_lines("key "), c.events) << "the keys sent";
        EXPECT_EQ(hand.holds(kSpace), c.space_held);
    }
}

// The body stays empty because the test needs only an address that differs from the BIOS
// handler's.
void program_keyboard_handler() {}

TEST_F(DemoKeysTest, SeesTheProgramsKeyboardHandlerUntilItIsPutBack) {
    const pc::Isr bios = m().get_vector(9);
    // The hand is made while the BIOS vector is still in place, and its answer has to follow later
    // changes of vector 9 in both directions.
    Hand hand(m());
    EXPECT_TRUE(hand.on(m()));
    EXPECT_FALSE(hand.program_reads_keys());
    m().set_vector(9, &program_keyboard_handler);
    EXPECT_TRUE(hand.program_reads_keys());
    m().set_vector(9, bios);
    EXPECT_FALSE(hand.program_reads_keys());
    EXPECT_FALSE(Hand().on(m())) << "a hand on no machine";
}

// Dice a and b share a seed and must agree on all 600 rolls, while c has to differ at least once.
TEST(DemoDice, TheSameSeedRollsTheSameAndEveryRollIsInRange) {
    autoplay::Dice a(12345), b(12345), c(54321);
    bool differs = false;
    std::vector<int> seen(6, 0);
    for (int i = 0; i < 600; ++i) {
        const int roll = a.roll(6);
        ASSERT_GE(roll, 0);
        ASSERT_LT(roll, 6);
        EXPECT_EQ(b.roll(6), roll);
        // The short circuit stops rolling c after the first difference, which is all the check
        // needs.
        differs = differs || c.roll(6) != roll;
        ++seen[static_cast<std::size_t>(roll)];
    }
    EXPECT_TRUE(differs) << "another seed, another game";
    // An even die gives about 600 / 6 = 100 rolls a face, so more than 50 leaves wide room for
    // chance. The seed is fixed, so the counts repeat from run to run.
    for (int face = 0; face < 6; ++face) EXPECT_GT(seen[face], 50) << face;
}

// With a length of 3 the third call returns true and later calls return false again, so the caller
// acts on the end once. over stays true from then until restart, which brings back the full three
// frames.
TEST(DemoPause, EndsOnceOnItsLastFrameUntilRestarted) {
    autoplay::Pause pause(3);
    std::vector<bool> ends;
    for (int frame = 0; frame < 5; ++frame) ends.push_back(pause.ends_now());
    EXPECT_EQ(ends, (std::vector<bool>{false, false, true, false, false}));
    EXPECT_TRUE(pause.over());
    pause.restart();
    EXPECT_FALSE(pause.over());
    EXPECT_FALSE(pause.ends_now()) << "the count starts again";
    EXPECT_FALSE(pause.ends_now());
    EXPECT_TRUE(pause.ends_now());
}

}  // namespace
