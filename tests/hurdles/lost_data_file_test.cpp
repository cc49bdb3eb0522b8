// hurdles played whole from a copy of the staged files, with a data file deleted or cut
// while it runs: the program stops saying that it cannot go on, naming the file and what
// is wrong with it. The same file lost during the title says it cannot start.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hurdles/demo_player.h"
#include "hurdles/frame.h"
#include "platform/data_file_error.h"
#include "support/hurdles_fixture.h"

namespace hurdles::testing {
namespace {

class LostDataFileTest : public HurdlesTest {
  protected:
    void TearDown() override {
        every_frame({});
        end_sounds();
        close_sb();
        HurdlesTest::TearDown();
    }

    // Plays the program as a child would: Space ends the title 8 s in; the options screen
    // gets `options` 2 s in the first time (Enter: the ten-round game; Esc: the farewell)
    // and Esc after that; the demo player plays the rounds and ends the reward; Space ends
    // the farewell. `lose` runs once, at the first frame of stage `when`. The data error
    // the program stopped with, or none when it ended by itself.
    std::optional<pc::DataFileError> play(std::uint8_t options, Stage when,
                                          const std::function<void()>& lose) {
        Stage seen = Stage::kStarting;
        pc::Time since = 0;
        bool lost = false;
        bool pressed = false;  // in this stage
        int option_visits = 0;
        std::uint8_t held = 0;
        int hold = 0;
        every_frame([&](pc::Time t) {
            if (held && --hold == 0) {
                m().keyboard().key_up(held, false);
                held = 0;
            }
            if (stage != seen) {
                seen = stage;
                since = t;
                pressed = false;
                if (seen == Stage::kOptions) ++option_visits;
            }
            if (!lost && stage == when) {
                lose();
                lost = true;
            }
            std::uint8_t key = 0;
            if (stage == Stage::kTitle && t - since >= 8 * pc::kSecond) key = kScanSpace;
            if (stage == Stage::kOptions && t - since >= 2 * pc::kSecond)
                key = option_visits == 1 ? options : kScanEsc;
            if (stage == Stage::kFarewell && t - since >= pc::kSecond) key = kScanSpace;
            if (key && !pressed && !held) {
                m().keyboard().key_down(key, false);
                held = key;
                hold = 4;
                pressed = true;
            }
            if (stage == Stage::kRounds || stage == Stage::kReward) autoplay_frame(m(), t);
        });
        char program[] = "HURDLES.EXE";
        char* argv[] = {program, nullptr};
        try {
            EXPECT_EQ(dos_main(1, argv), 0);
        } catch (const pc::DataFileError& e) {
            return e;
        }
        return std::nullopt;
    }
    void cut(const std::string& name, std::size_t size) {
        std::filesystem::resize_file(dir() / name, size);
    }
    void remove(const std::string& name) { std::filesystem::remove(dir() / name); }
};

TEST_F(LostDataFileTest, TheRewardTuneDeletedBeforeTheRewardOfAWonGame) {
    const auto e = play(kScanEnter, Stage::kReward, [&] { remove("yellowrt.not"); });
    ASSERT_TRUE(e.has_value()) << "the game went on";
    EXPECT_EQ(stage, Stage::kReward);
    EXPECT_STREQ(e->heading(), "cannot go on");
    EXPECT_EQ(e->problems, std::vector<std::string>{"\"yellowrt.not\", the tune: missing (looked "
                                                    "for in the current directory)"});
}

TEST_F(LostDataFileTest, TheRewardTuneCutBeforeTheRewardOfAWonGame) {
    // 7 whole lines of 13 bytes, then 9 characters of the eighth.
    const auto e = play(kScanEnter, Stage::kReward, [&] { cut("yellowrt.not", 100); });
    ASSERT_TRUE(e.has_value()) << "the game went on";
    EXPECT_EQ(stage, Stage::kReward);
    EXPECT_STREQ(e->heading(), "cannot go on");
    EXPECT_EQ(e->problems,
              std::vector<std::string>{"\"yellowrt.not\", the tune: line 8 is cut short: the file "
                                       "ends after 9 characters of its 11 (looked for in the "
                                       "current directory)"});
}

TEST_F(LostDataFileTest, TheEmblemCutBeforeTheFarewell) {
    const auto e = play(kScanEsc, Stage::kOptions, [&] { cut("Z.BIN", 100); });
    ASSERT_TRUE(e.has_value()) << "the farewell was shown";
    EXPECT_EQ(stage, Stage::kFarewell);
    EXPECT_STREQ(e->heading(), "cannot go on");
    EXPECT_EQ(e->problems, std::vector<std::string>{
                               "\"Z.BIN\", the emblem: too short: 2 048 bytes needed, the file "
                               "has 100 bytes (looked for in the current directory)"});
}

TEST_F(LostDataFileTest, TheEmblemDeletedBeforeTheFarewell) {
    const auto e = play(kScanEsc, Stage::kOptions, [&] { remove("Z.BIN"); });
    ASSERT_TRUE(e.has_value()) << "the farewell was shown";
    EXPECT_STREQ(e->heading(), "cannot go on");
    EXPECT_EQ(e->problems, std::vector<std::string>{"\"Z.BIN\", the emblem: missing (looked for in "
                                                    "the current directory)"});
}

// The title is part of the start: a tune lost while it shows stops the program saying
// that it cannot start.
TEST_F(LostDataFileTest, TheRewardTuneDeletedDuringTheTitle) {
    const auto e = play(kScanEnter, Stage::kTitle, [&] { remove("yellowrt.not"); });
    ASSERT_TRUE(e.has_value()) << "the title went on";
    EXPECT_EQ(stage, Stage::kTitle);
    EXPECT_STREQ(e->heading(), "cannot start");
    EXPECT_EQ(e->problems.size(), 1u);
}

// The same play with nothing lost reaches the reward and ends by itself.
TEST_F(LostDataFileTest, WithNothingLostThePlayEndsByItself) {
    bool rewarded = false;
    EXPECT_FALSE(play(kScanEnter, Stage::kReward, [&] { rewarded = true; }).has_value());
    EXPECT_TRUE(rewarded);
    EXPECT_EQ(stage, Stage::kFarewell);
}

}  // namespace
}  // namespace hurdles::testing
