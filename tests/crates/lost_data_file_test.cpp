// crates played whole, with a data file deleted or cut while it runs: the program stops
// saying that it cannot go on, naming the file and what is wrong with it. The same file
// lost before the title is drawn says it cannot start.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/data_file_error.h"

namespace crates::testing {
namespace {

class LostDataFileTest : public CratesTest {
  protected:
    void TearDown() override {
        every_frame({});
        CratesTest::TearDown();
    }

    // Space ends the intro 6 s in, Esc leaves the option screen 2 s in, Space ends the
    // farewell 1 s in. `lose` runs once, at the first frame of stage `when`. The data
    // error the program stopped with, or none when it ended by itself.
    std::optional<pc::DataFileError> play(Stage when, const std::function<void()>& lose) {
        Stage seen = Stage::kStarting;
        pc::Time since = 0;
        bool lost = false;
        bool pressed = false;  // in this stage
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
            }
            if (!lost && stage == when) {
                lose();
                lost = true;
            }
            std::uint8_t key = 0;
            if (stage == Stage::kIntro && t - since >= 6 * pc::kSecond) key = kScanSpace;
            if (stage == Stage::kOptions && t - since >= 2 * pc::kSecond) key = kScanEsc;
            if (stage == Stage::kFarewell && t - since >= pc::kSecond) key = kScanSpace;
            if (key && !pressed && !held) {
                m().keyboard().key_down(key, false);
                held = key;
                hold = 4;
                pressed = true;
            }
        });
        char program[] = "CRATES.EXE";
        char* argv[] = {program, nullptr};
        try {
            EXPECT_EQ(dos_main(1, argv), 0);
        } catch (const pc::DataFileError& e) {
            return e;
        }
        return std::nullopt;
    }
};

TEST_F(LostDataFileTest, TheSmallFontDeletedBeforeTheFarewell) {
    const auto e = play(Stage::kOptions, [&] { std::filesystem::remove(dir() / "e14x8.fon"); });
    ASSERT_TRUE(e.has_value()) << "the farewell was shown";
    EXPECT_EQ(stage, Stage::kFarewell);
    EXPECT_STREQ(e->heading(), "cannot go on");
    EXPECT_EQ(e->problems, std::vector<std::string>{"\"e14x8.fon\", the 8x14 font: missing (looked "
                                                    "for in the current directory)"});
}

TEST_F(LostDataFileTest, TheSmallFontCutBeforeTheFarewell) {
    const auto e =
        play(Stage::kOptions, [&] { std::filesystem::resize_file(dir() / "e14x8.fon", 100); });
    ASSERT_TRUE(e.has_value()) << "the farewell was shown";
    EXPECT_STREQ(e->heading(), "cannot go on");
    EXPECT_EQ(e->problems, std::vector<std::string>{
                               "\"e14x8.fon\", the 8x14 font: too short: 3 584 bytes needed, the "
                               "file has 100 bytes (looked for in the current directory)"});
}

// The title scene reads the font before it is shown: a font lost then is still the start.
TEST_F(LostDataFileTest, TheSmallFontDeletedBeforeTheTitleIsDrawn) {
    const auto e = play(Stage::kIntro, [&] { std::filesystem::remove(dir() / "e14x8.fon"); });
    ASSERT_TRUE(e.has_value()) << "the title was shown";
    EXPECT_STREQ(e->heading(), "cannot start");
    ASSERT_EQ(e->problems.size(), 1u);
    EXPECT_TRUE(e->problems[0].starts_with("\"e14x8.fon\", the 8x14 font: missing"))
        << e->problems[0];
}

// The same play with nothing lost ends by itself.
TEST_F(LostDataFileTest, WithNothingLostThePlayEndsByItself) {
    bool reached = false;
    EXPECT_FALSE(play(Stage::kOptions, [&] { reached = true; }).has_value());
    EXPECT_TRUE(reached);
    EXPECT_EQ(stage, Stage::kFarewell);
}

}  // namespace
}  // namespace crates::testing
