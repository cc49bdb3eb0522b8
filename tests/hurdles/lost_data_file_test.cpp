// hurdles played whole from a copy of the staged files, with a data file deleted or cut
// while it runs (the play and the checks: support/lost_data_file.h).
#include "support/lost_data_file.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "hurdles/demo_player.h"
#include "hurdles/frame.h"
#include "support/hurdles_fixture.h"

namespace hurdles::testing {
namespace {

// Space ends the title 8 s in; the options screen gets the case's key 2 s in the first
// time (Enter: the ten-round game; Esc: the farewell) and Esc after that; the demo player
// plays the rounds and ends the reward; Space ends the farewell.
struct Hurdles {
    using Fixture = HurdlesTest;
    using Stage = hurdles::Stage;
    struct Choice {
        std::uint8_t options_key;
    };
    static constexpr char kName[] = "HURDLES.EXE";
    static Stage stage() { return hurdles::stage; }
    static int main(int argc, char** argv) { return dos_main(argc, argv); }
    static std::uint8_t key(const Choice& c, Stage s, pc::Time since, int visit) {
        if (s == Stage::kTitle && since >= 8 * pc::kSecond) return kScanSpace;
        if (s == Stage::kOptions && since >= 2 * pc::kSecond)
            return visit == 1 ? c.options_key : kScanEsc;
        if (s == Stage::kFarewell && since >= pc::kSecond) return kScanSpace;
        return 0;
    }
    static void frame(pc::Machine& m, Stage s, pc::Time t) {
        if (s == Stage::kRounds || s == Stage::kReward) autoplay_frame(m, t);
    }
    static void after_play() {
        end_sounds();
        close_sb();
    }
};

using LostDataFileTest = pc::testing::LostDataFileTest<Hurdles>;

constexpr Hurdles::Choice kPlay{kScanEnter}, kLeave{kScanEsc};

using pc::testing::FileLoss;

const pc::testing::LostFileCase<Hurdles> kCases[] = {
    {"TheRewardTuneDeletedBeforeTheRewardOfAWonGame", kPlay, Stage::kReward,
     FileLoss::deleted("yellowrt.not"), Stage::kReward, "cannot go on",
     "\"yellowrt.not\", the tune: missing (looked for in the current directory)"},
    // 7 whole lines of 13 bytes, then 9 characters of the eighth.
    {"TheRewardTuneCutBeforeTheRewardOfAWonGame", kPlay, Stage::kReward,
     FileLoss::cut("yellowrt.not", 100), Stage::kReward, "cannot go on",
     "\"yellowrt.not\", the tune: line 8 is cut short: the file ends after 9 characters of "
     "its 11 (looked for in the current directory)"},
    {"TheEmblemCutBeforeTheFarewell", kLeave, Stage::kOptions, FileLoss::cut("Z.BIN", 100),
     Stage::kFarewell, "cannot go on",
     "\"Z.BIN\", the emblem: too short: 2 048 bytes needed, the file has 100 bytes (looked "
     "for in the current directory)"},
    {"TheEmblemDeletedBeforeTheFarewell", kLeave, Stage::kOptions, FileLoss::deleted("Z.BIN"),
     Stage::kFarewell, "cannot go on",
     "\"Z.BIN\", the emblem: missing (looked for in the current directory)"},
    // The title is part of the start: a tune lost while it shows stops the program saying
    // that it cannot start.
    {"TheRewardTuneDeletedDuringTheTitle", kPlay, Stage::kTitle, FileLoss::deleted("yellowrt.not"),
     Stage::kTitle, "cannot start",
     "\"yellowrt.not\", the tune: missing (looked for in the current directory)"},
    // The same play with nothing lost reaches the reward and ends by itself.
    {"WithNothingLostThePlayEndsByItself", kPlay, Stage::kReward, FileLoss::none(),
     Stage::kFarewell, nullptr, nullptr},
};

TEST_P(LostDataFileTest, StopsNamingTheFile) {
    check(GetParam());
}
INSTANTIATE_TEST_SUITE_P(, LostDataFileTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hurdles::testing
