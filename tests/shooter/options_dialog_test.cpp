// The options dialogue driven through the emulated keyboard: keys typed ahead into the
// BIOS buffer, then the dialogue runs and reads them.
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>

#include "support/game_fixture.h"

namespace shooter::testing {
namespace {

// Set-1 scan codes.
constexpr std::uint8_t kEsc = 0x01, k1 = 0x02, k2 = 0x03, k3 = 0x04, k5 = 0x06, k7 = 0x08,
                       k0 = 0x0B, kQ = 0x10, kEnter = 0x1C, kA = 0x1E, kS = 0x1F, kX = 0x2D,
                       kZ = 0x2C, kB = 0x30, kC = 0x2E, kSpace = 0x39, kF1 = 0x3B, kAlt = 0x38,
                       kShift = 0x2A;

// `{kA, true}` is Alt+a and `{kS, true, true}` is Shift+Alt+s.
struct Key {
    std::uint8_t scan;
    bool alt = false;
    bool shift = false;
};

class OptionsTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        load_game_files();
    }
    // The whole sequence is typed before the dialogue starts, so it has to fit the BIOS buffer,
    // which holds 15 keys on a PC. The longest one here has 12.
    void type(std::initializer_list<Key> keys) {
        for (const Key& k : keys) {
            if (k.shift) m().keyboard().key_down(kShift, false);
            if (k.alt) m().keyboard().key_down(kAlt, false);
            tap(k.scan, false, 20 * pc::kMillisecond);
            if (k.alt) m().keyboard().key_up(kAlt, false);
            if (k.shift) m().keyboard().key_up(kShift, false);
            run(20 * pc::kMillisecond);
        }
    }
    // Empty after the dialogue means that it read every key typed; a leftover would answer the
    // first question of the next run.
    bool buffer_empty() { return !pc::bios_key_ready(); }
};

TEST_F(OptionsTest, EscEndsTheProgramAtEachQuestionAndAtTheFinalKey) {
    struct Case {
        const char* what;
        std::initializer_list<Key> keys;
        int result;
    };
    // The keys answer in turn: letters (1) or digits (2), tempo, easy (1) or hard (2), random (1)
    // or typed (2) targets, then three symbols if typed, and a final key. The result is 1 when Esc
    // ended the dialogue and 0 when the game is to start.
    const Case cases[] = {
        {"first question", {{kEsc}}, 1},
        {"tempo", {{k1}, {kEsc}}, 1},
        {"difficulty", {{k2}, {k2}, {kEsc}}, 1},
        {"random or typed", {{k1}, {k1}, {k2}, {kEsc}}, 1},
        {"final key", {{k1}, {k1}, {k1}, {k1}, {kEsc}}, 1},
        {"any other final key starts the game", {{k1}, {k1}, {k1}, {k1}, {kSpace}}, 0},
        {"not while a typed letter is awaited",
         {{k1}, {k1}, {k1}, {k2}, {kEsc}, {kA}, {kEsc}, {kB}, {kC}, {kEnter}},
         0},
        {"after the typed letters", {{k1}, {k1}, {k1}, {k2}, {kA}, {kB}, {kC}, {kEsc}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        type(c.keys);
        EXPECT_EQ(options_dialog(), c.result);
        EXPECT_TRUE(buffer_empty());
    }
}

TEST_F(OptionsTest, AnswersAreKeptAndOtherKeysIgnored) {
    // The mode and the tempo start with values other than the expected ones, so a match proves
    // that the answer was stored.
    letters_mode = 1;
    tempo_key = '1';
    hard = 0;
    // The same key may be refused at one question and taken at the next: the first 3 is no answer
    // to letters or digits, the second is a tempo.
    type({{kF1}, {kA}, {k3}, {k2}, {k5}, {k0}, {k3}, {k1}, {k1}, {kEnter}});
    EXPECT_EQ(options_dialog(), 0);
    EXPECT_EQ(letters_mode, 0);  // "2": digits; F1, a and 3 were ignored
    EXPECT_EQ(tempo_key, '3');   // 5 and 0 ignored
    EXPECT_EQ(hard, 0);          // "1": easy
}

TEST_F(OptionsTest, EscLeavesTheLaterAnswersAsTheyWere) {
    letters_mode = 0;
    tempo_key = '2';
    hard = 1;
    // Each answer is stored as soon as it is given, so Esc at the difficulty keeps the new mode
    // and tempo and leaves `hard` at 1.
    type({{k1}, {k3}, {kEsc}});
    EXPECT_EQ(options_dialog(), 1);
    EXPECT_EQ(letters_mode, 1);
    EXPECT_EQ(tempo_key, '3');
    EXPECT_EQ(hard, 1);
}

TEST_F(OptionsTest, TypedLettersAreStoredAsCapitalsPolishOnesIncluded) {
    // The first four keys answer the questions. While letters are awaited 5, Space and F1 are
    // passed over, which leaves Alt+a, q and z.
    type({{k1}, {k2}, {k2}, {k2}, {k5}, {kSpace}, {kA, true}, {kQ}, {kF1}, {kZ}, {kEnter}});
    EXPECT_EQ(options_dialog(), 0);
    EXPECT_EQ(hard, 1);
    EXPECT_EQ(targets[0], 0x8F);  // Alt+a: "ą" stored as "Ą"
    EXPECT_EQ(targets[1], 'Q');   // typed letters may be Q, X, V
    EXPECT_EQ(targets[2], 'Z');

    type({{k1}, {k1}, {k1}, {k2}, {kS, true, true}, {kX}, {kX}, {kEnter}});
    EXPECT_EQ(options_dialog(), 0);
    EXPECT_EQ(targets[0], 0x98);  // Shift+Alt+s: "Ś"
    EXPECT_EQ(targets[1], 'X');
    EXPECT_EQ(targets[2], 'X');  // repeats allowed
}

TEST_F(OptionsTest, DigitsModeTakesOnlyDigits) {
    // After the four answers a, Alt+a, F1 and z are passed over, leaving 7, 7 and 0; a digit may
    // repeat as well.
    type({{k2}, {k1}, {k1}, {k2}, {kA}, {kA, true}, {kF1}, {k7}, {kZ}, {k7}, {k0}, {kEnter}});
    EXPECT_EQ(options_dialog(), 0);
    EXPECT_EQ(letters_mode, 0);
    EXPECT_EQ(targets[0], '7');
    EXPECT_EQ(targets[1], '7');
    EXPECT_EQ(targets[2], '0');
}

TEST_F(OptionsTest, RandomTargetsAreThreeDifferentSymbolsWithoutQXV) {
    std::set<std::uint16_t> letters_seen;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        // Fixed seeds make the draws repeatable from run to run.
        pc::srand(seed * 7919);
        type({{k1}, {k1}, {k1}, {k1}, {kEnter}});
        ASSERT_EQ(options_dialog(), 0);
        for (int i = 0; i < 3; ++i) {
            const std::uint16_t t = targets[i];
            EXPECT_TRUE(t >= 'A' && t <= 'Z' && t != 'Q' && t != 'X' && t != 'V') << t;
            letters_seen.insert(t);
        }
        EXPECT_NE(targets[0], targets[1]);
        EXPECT_NE(targets[0], targets[2]);
        EXPECT_NE(targets[1], targets[2]);

        type({{k2}, {k1}, {k1}, {k1}, {kEnter}});
        ASSERT_EQ(options_dialog(), 0);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(targets[i] >= '0' && targets[i] <= '9');
        EXPECT_NE(targets[0], targets[1]);
        EXPECT_NE(targets[0], targets[2]);
        EXPECT_NE(targets[1], targets[2]);
    }
    // 23 letters are allowed (26 less Q, X and V) and 60 rounds draw 180, so at least 16 different
    // ones is an easy demand unless the draw is confined to part of the alphabet.
    EXPECT_GT(letters_seen.size(), 15u);  // drawn from the whole alphabet
}

TEST_F(OptionsTest, TheDialogueClearsAllOfVideoMemoryToColour3) {
    // A row takes 80 bytes, so 65519 = 818 * 80 + 79 is the last byte of row 818, the one that
    // holds pixel 639.
    m().vga().set_plane_byte(2, 65519, 0x00);
    m().vga().set_plane_byte(0, 0, 0xFF);
    // Esc at the first question is enough, since the clearing does not wait for any answer.
    type({{kEsc}});
    EXPECT_EQ(options_dialog(), 1);
    EXPECT_EQ(pixel(0, 479), 3);
    EXPECT_EQ(pixel(639, 818), 3);  // the last hidden row
    EXPECT_EQ(pixel(0, 0), 3);
}

}  // namespace
}  // namespace shooter::testing
