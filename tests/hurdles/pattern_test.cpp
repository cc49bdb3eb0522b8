// Drawing rhythm patterns and accent counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "hurdles/frame.h"
#include "hurdles/rounds.h"
#include "support/hurdles_fixture.h"

namespace hurdles::testing {
namespace {

using PatternTest = HurdlesTest;

// Gathers the indices of the entries of pozycje that hold 1, in rising order, so that front() is
// the first accented slot, back() the last and size() the number of accents.
std::vector<int> slots() {
    std::vector<int> s;
    for (int i = 0; i < 10; ++i)
        if (pozycje[i] == 1) s.push_back(i);
    return s;
}

// The slots of a pattern by its accent count.
struct Slots {
    int count, slots;
};
constexpr Slots kSlots[] = {{2, 3}, {3, 4}, {4, 6}, {5, 8}, {6, 9}, {7, 10}};

// Drawing patterns calls the random generator until a new pattern comes, so a pattern
// that can never come would draw for ever: the draws of a test end within a virtual
// second (a draw takes microseconds), or the test fails there.
constexpr pc::Time kDrawing = pc::kSecond;

TEST_F(PatternTest, EveryPatternStartsOnSlotZeroFitsItsSlotsAndDiffersFromTheLast) {
    pc::srand(12345);
    for (const Slots c : kSlots) {
        SCOPED_TRACE(c.count);
        std::set<std::vector<int>> seen;
        int last_slot = 0;
        ASSERT_TRUE(ends_within(kDrawing, "drawing patterns", [&] {
            for (int draw = 0; draw < 40; ++draw) {
                const std::vector<std::int16_t> before(std::begin(pozycje_old),
                                                       std::end(pozycje_old));
                losuj_wzor(c.count);
                const auto s = slots();
                ASSERT_EQ(static_cast<int>(s.size()), c.count);
                EXPECT_EQ(s.front(), 0);
                EXPECT_LT(s.back(), c.slots);
                last_slot = std::max(last_slot, s.back());
                EXPECT_FALSE(std::equal(before.begin(), before.end(), std::begin(pozycje)));
                EXPECT_TRUE(
                    std::equal(std::begin(pozycje), std::end(pozycje), std::begin(pozycje_old)));
                seen.insert(s);
            }
        }));
        EXPECT_GT(seen.size(), 1u);
        EXPECT_EQ(last_slot, c.slots - 1) << "the last slot carries accents too";
    }
}

// The run of a round ends where the jumper has passed the last slot: 24 units a slot
// after the first jump point at 32.
TEST_F(PatternTest, ARoundEndsAfterTheLastSlotOfItsAccentCount) {
    for (const Slots c : kSlots) {
        SCOPED_TRACE(c.count);
        ASSERT_TRUE(ends_within(kDrawing, "drawing a pattern", [&] { losowanie(c.count, 1); }));
        EXPECT_EQ(lastpoz, 24 * (c.slots - 1) + 56);
    }
}

TEST_F(PatternTest, CountTwoHasTwoPatternsThatAlternate) {
    pc::srand(7);
    ASSERT_TRUE(ends_within(kDrawing, "drawing count-2 patterns", [&] {
        losuj_wzor(2);
        std::vector<int> previous = slots();
        for (int i = 0; i < 10; ++i) {
            losuj_wzor(2);
            const auto now = slots();
            EXPECT_TRUE(now == (std::vector<int>{0, 1}) || now == (std::vector<int>{0, 2}));
            EXPECT_NE(now, previous);
            previous = now;
        }
    }));
}

TEST_F(PatternTest, TheLastPatternOfAnEarlierGameIsNotDrawnAgain) {
    // The pattern before (kept across rounds and games) is {0, 1}: count 2 must give {0, 2}.
    pc::srand(99);
    ASSERT_TRUE(ends_within(kDrawing, "drawing count-2 patterns", [&] {
        for (int i = 0; i < 20; ++i) {
            std::fill(std::begin(pozycje_old), std::end(pozycje_old), std::int16_t{0});
            pozycje_old[0] = pozycje_old[1] = 1;
            losuj_wzor(2);
            EXPECT_EQ(slots(), (std::vector<int>{0, 2}));
        }
    }));
}

TEST_F(PatternTest, AccentCountComesFromTheRangeAndDrawsNothingWhenItIsOneValue) {
    struct Case {
        std::int16_t least, most;
    };
    for (const Case c : {Case{2, 7}, Case{3, 4}, Case{6, 7}}) {
        ilemin = c.least;
        ilemax = c.most;
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) seen.insert(draw_count());
        EXPECT_EQ(*seen.begin(), c.least);
        EXPECT_EQ(*seen.rbegin(), c.most);
        // Smallest, largest and number of values together show that no value is skipped: 2 to 7
        // must give 7 - 2 + 1 = 6.
        EXPECT_EQ(static_cast<int>(seen.size()), c.most - c.least + 1);
    }
    // One value: the random sequence is left as it was.
    ilemin = ilemax = 5;
    pc::srand(4242);
    // The first number after the seed is the reference. The same seed is set again, and if
    // draw_count took a number for itself, the next pc::rand() would return the second one.
    const int first = pc::rand();
    pc::srand(4242);
    EXPECT_EQ(draw_count(), 5);
    EXPECT_EQ(pc::rand(), first);
}

}  // namespace
}  // namespace hurdles::testing
