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

TEST_F(PatternTest, EveryPatternStartsOnSlotZeroFitsItsSlotsAndDiffersFromTheLast) {
    pc::srand(12345);
    for (int count = 2; count <= 7; ++count) {
        SCOPED_TRACE(count);
        std::set<std::vector<int>> seen;
        for (int draw = 0; draw < 40; ++draw) {
            // Copied before the draw, because losuj_wzor leaves its new pattern in pozycje_old as
            // well; read afterwards, the old pattern would be gone.
            const std::vector<std::int16_t> before(std::begin(pozycje_old), std::end(pozycje_old));
            losuj_wzor(count);
            const auto s = slots();
            // An ASSERT, since front() and back() below need a vector that is not empty.
            ASSERT_EQ(static_cast<int>(s.size()), count);
            EXPECT_EQ(s.front(), 0);
            EXPECT_LT(s.back(), pozmax[count]);
            EXPECT_FALSE(std::equal(before.begin(), before.end(), std::begin(pozycje)));
            EXPECT_TRUE(
                std::equal(std::begin(pozycje), std::end(pozycje), std::begin(pozycje_old)));
            seen.insert(s);
        }
        EXPECT_GT(seen.size(), 1u);
    }
}

TEST_F(PatternTest, CountTwoHasTwoPatternsThatAlternate) {
    pc::srand(7);
    losuj_wzor(2);
    std::vector<int> previous = slots();
    for (int i = 0; i < 10; ++i) {
        losuj_wzor(2);
        const auto now = slots();
        // With two possible patterns and no immediate repeat, the draws have to alternate whatever
        // the seed.
        EXPECT_TRUE(now == (std::vector<int>{0, 1}) || now == (std::vector<int>{0, 2}));
        EXPECT_NE(now, previous);
        previous = now;
    }
}

TEST_F(PatternTest, TheLastPatternOfAnEarlierGameIsNotDrawnAgain) {
    // The pattern before (kept across rounds and games) is {0, 1}: count 2 must give {0, 2}.
    pc::srand(99);
    for (int i = 0; i < 20; ++i) {
        // Set again in each pass: the draw before has put {0, 2} into pozycje_old, and from there
        // count 2 would give {0, 1}.
        std::fill(std::begin(pozycje_old), std::end(pozycje_old), std::int16_t{0});
        pozycje_old[0] = pozycje_old[1] = 1;
        losuj_wzor(2);
        EXPECT_EQ(slots(), (std::vector<int>{0, 2}));
    }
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
