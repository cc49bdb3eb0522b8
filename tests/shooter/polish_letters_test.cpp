/*
 * Checks the letter test and the case conversion for 16-bit key codes, where Polish letters have
 * Mazovia codes and keys without a character lie from 256 up. One table of small and capital pairs
 * serves both the classification and the mapping tests. Whole code ranges are walked as well, so a
 * code wrongly taken for a letter is found too.
 */
#include "shooter/polish_letters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace shooter {
namespace {

struct Pair {
    std::uint16_t small;
    std::uint16_t capital;
};
// The nine Polish letters of Mazovia: ą ć ę ł ń ó ś ź ż.
constexpr Pair kPolish[] = {
    {0x86, 0x8F}, {0x8D, 0x95}, {0x91, 0x90}, {0x92, 0x9C}, {0xA4, 0xA5},
    {0xA2, 0xA3}, {0x9E, 0x98}, {0xA6, 0xA0}, {0xA7, 0xA1},
};

TEST(PolishLetters, LettersAreExactlyLatinAndTheEighteenPolishCodes) {
    std::set<std::uint16_t> letters;
    for (int c = 'A'; c <= 'Z'; ++c) letters.insert(static_cast<std::uint16_t>(c));
    for (int c = 'a'; c <= 'z'; ++c) letters.insert(static_cast<std::uint16_t>(c));
    for (const Pair& p : kPolish) {
        letters.insert(p.small);
        letters.insert(p.capital);
    }
    // 52 Latin and 18 Polish codes; a smaller set would mean that a code in the table is repeated
    // or collides with a Latin one.
    ASSERT_EQ(letters.size(), 52u + 18u);
    // The counter is wider than the code: a 16-bit one would wrap from 0xFFFF to 0 and the loop
    // would never end.
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        const auto c = static_cast<std::uint16_t>(code);
        EXPECT_EQ(is_letter_key(c), letters.count(c) ? 1 : 0) << "code " << code;
    }
}

TEST(PolishLetters, KeyCodesOfKeysWithoutCharacterAreNotLetters) {
    // 256 + scan code: their low byte may look like a letter.
    for (std::uint16_t code : {256 + 0x1E, 256 + 0x41, 256 + 0x61, 256 + 0x86, 256 + 0x48})
        EXPECT_EQ(is_letter_key(static_cast<std::uint16_t>(code)), 0) << code;
}

TEST(PolishLetters, UpperAndLowerMapEachPairBothWays) {
    for (const Pair& p : kPolish) {
        EXPECT_EQ(upper_pl(p.small), p.capital) << std::hex << p.small;
        EXPECT_EQ(lower_pl(p.capital), p.small) << std::hex << p.capital;
        // Converting a letter already in the wanted case must leave it alone.
        EXPECT_EQ(upper_pl(p.capital), p.capital);
        EXPECT_EQ(lower_pl(p.small), p.small);
    }
    for (int c = 'a'; c <= 'z'; ++c) {
        const auto small = static_cast<std::uint16_t>(c);
        const auto capital = static_cast<std::uint16_t>(c - 'a' + 'A');
        EXPECT_EQ(upper_pl(small), capital);
        EXPECT_EQ(lower_pl(capital), small);
        EXPECT_EQ(upper_pl(capital), capital);
        EXPECT_EQ(lower_pl(small), small);
    }
}

TEST(PolishLetters, EveryOtherCodeIsLeftAsItIs) {
    // Going up to 0x3FF takes in the codes from 256 up as well as the characters.
    for (std::uint32_t code = 0; code < 0x400; ++code) {
        const auto c = static_cast<std::uint16_t>(code);
        if (is_letter_key(c)) continue;
        EXPECT_EQ(upper_pl(c), c) << code;
        EXPECT_EQ(lower_pl(c), c) << code;
    }
    // Neighbours of the letter ranges (@ [ ` {) and 256 + "a".
    for (int c : {0x40, 0x5B, 0x60, 0x7B, 0x85, 0x87, 0x9F, 0xA8, 256 + 0x61}) {
        EXPECT_EQ(upper_pl(static_cast<std::uint16_t>(c)), c);
        EXPECT_EQ(lower_pl(static_cast<std::uint16_t>(c)), c);
    }
}

}  // namespace
}  // namespace shooter
