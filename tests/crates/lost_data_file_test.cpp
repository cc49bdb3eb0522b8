// crates played whole, with a data file deleted or cut while it runs (the play and the
// checks: support/lost_data_file.h).
#include "support/lost_data_file.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "game_fixture.h"

namespace crates::testing {
namespace {

// Space ends the intro 6 s in, Esc leaves the option screen 2 s in, Space ends the
// farewell 1 s in.
struct Crates {
    using Fixture = CratesTest;
    using Stage = crates::Stage;
    struct Choice {};
    static constexpr char kName[] = "CRATES.EXE";
    static Stage stage() { return crates::stage; }
    static int main(int argc, char** argv) { return dos_main(argc, argv); }
    static std::uint8_t key(const Choice&, Stage s, pc::Time since, int) {
        if (s == Stage::kIntro && since >= 6 * pc::kSecond) return kScanSpace;
        if (s == Stage::kOptions && since >= 2 * pc::kSecond) return kScanEsc;
        if (s == Stage::kFarewell && since >= pc::kSecond) return kScanSpace;
        return 0;
    }
    static void frame(pc::Machine&, Stage, pc::Time) {}
    static void after_play() {}
};

using LostDataFileTest = pc::testing::LostDataFileTest<Crates>;

using pc::testing::FileLoss;

const pc::testing::LostFileCase<Crates> kCases[] = {
    {"TheSmallFontDeletedBeforeTheFarewell",
     {},
     Stage::kOptions,
     FileLoss::deleted("e14x8.fon"),
     Stage::kFarewell,
     "cannot go on",
     "\"e14x8.fon\", the 8x14 font: missing (looked for in the current directory)"},
    {"TheSmallFontCutBeforeTheFarewell",
     {},
     Stage::kOptions,
     FileLoss::cut("e14x8.fon", 100),
     Stage::kFarewell,
     "cannot go on",
     "\"e14x8.fon\", the 8x14 font: too short: 3 584 bytes needed, the file has 100 bytes "
     "(looked for in the current directory)"},
    // The title scene reads the font before it is shown: a font lost then is still the
    // start.
    {"TheSmallFontDeletedBeforeTheTitleIsDrawn",
     {},
     Stage::kIntro,
     FileLoss::deleted("e14x8.fon"),
     Stage::kIntro,
     "cannot start",
     "\"e14x8.fon\", the 8x14 font: missing (looked for in the current directory)"},
    // The same play with nothing lost ends by itself.
    {"WithNothingLostThePlayEndsByItself",
     {},
     Stage::kOptions,
     FileLoss::none(),
     Stage::kFarewell,
     nullptr,
     nullptr},
};

TEST_P(LostDataFileTest, StopsNamingTheFile) {
    check(GetParam());
}
INSTANTIATE_TEST_SUITE_P(, LostDataFileTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace crates::testing
