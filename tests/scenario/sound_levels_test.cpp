// The balance of the games' sounds at the default volume: every sound of a game within
// 4 dB of its version's main sound, and the main sounds of all the games' versions within
// 4 dB of each other. tests/support/sound_level_cases.h lists the sounds, sound_level_runs.h
// plays and measures them (side by side, in about a second); bench/sound_levels prints the
// same table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/support/sound_level_runs.h"

namespace {

namespace fs = std::filesystem;
using namespace pc::testing::sound_levels;

class SoundLevels : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        scratch_ =
            fs::temp_directory_path() / ("sound-levels-scenario-" + std::to_string(::getpid()));
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
        results_ = measure_all(PC_RUN_DIR, scratch_);
    }
    static void TearDownTestSuite() { fs::remove_all(scratch_); }

    static std::string describe(const Measured& m) {
        return m.sound.game + " " + m.sound.device + ": " + m.name;
    }

    static inline fs::path scratch_;
    static inline Results results_;
};

TEST_F(SoundLevels, EverySoundIsFoundAndHeard) {
    EXPECT_TRUE(results_.problems.empty()) << ::testing::PrintToString(results_.problems);
    EXPECT_EQ(results_.rows.size(), sounds().size());
    // Each version has its yardstick, and every sound of it lasts as it should: a window
    // that caught a neighbour, or a level that never falls below the threshold, shows as a
    // sound far longer than its own.
    for (const auto& [game, device] : results_.versions())
        EXPECT_TRUE(results_.yardstick(game, device)) << game << " " << device;
    for (const Measured& m : results_.rows) {
        EXPECT_TRUE(m.level.found) << describe(m);
        EXPECT_GT(m.level.sounding_ms, 20) << describe(m);
        EXPECT_LT(m.level.peak_dbfs, -2.5) << describe(m) << ": reaches the limiter";
    }
}

TEST_F(SoundLevels, EverySoundIsWithin4DbOfItsGamesMainSound) {
    for (const Measured& m : results_.rows) {
        const auto yard = results_.yardstick(m.sound.game, m.sound.device);
        if (!yard || !m.level.found) continue;  // reported by the test above
        EXPECT_LE(std::fabs(m.level.rms_dbfs - *yard), kWithinGameDb)
            << describe(m) << ": " << m.level.rms_dbfs << " dBFS, the yardstick " << *yard;
    }
}

TEST_F(SoundLevels, TheGamesAreWithin4DbOfEachOther) {
    double lowest = 0;
    double highest = -200;
    std::string quietest, loudest;
    for (const auto& [game, device] : results_.versions()) {
        const auto yard = results_.yardstick(game, device);
        ASSERT_TRUE(yard) << game << " " << device;
        if (*yard < lowest) {
            lowest = *yard;
            quietest = game + " " + device;
        }
        if (*yard > highest) {
            highest = *yard;
            loudest = game + " " + device;
        }
        // Heard at all, and not near full scale: the default volume is a comfortable level.
        EXPECT_GT(*yard, -26.0) << game << " " << device;
        EXPECT_LT(*yard, -12.0) << game << " " << device;
    }
    EXPECT_LE(highest - lowest, kBetweenGamesDb)
        << quietest << " at " << lowest << " dBFS, " << loudest << " at " << highest;
}

}  // namespace
