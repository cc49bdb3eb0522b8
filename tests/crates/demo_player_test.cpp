// The demo player: where a press drops the crate, that it can press for every slot at
// every tempo, and that it plays whole rounds of every kind through the emulated keyboard
// while leaving the intro and the option screen to the person at the keyboard.
#include "crates/demo_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace crates::testing {
namespace {

TEST(DemoSlots, WhereALatchedPressDrops) {
    struct Case {
        int slots, x, slot;
    };
    const Case cases[] = {
        {6, -13, -1}, {6, 47, -1}, {6, 48, 0},   {6, 83, 0},   {6, 84, 1},   {6, 119, 1},
        {6, 120, 2},  {6, 263, 5}, {6, 264, -1}, {6, 300, -1}, {4, 47, -1},  {4, 119, -1},
        {4, 120, 0},  {4, 155, 0}, {4, 156, 1},  {4, 263, 3},  {4, 264, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(demo::slot_if_pressed(c.x, c.slots), c.slot) << c.slots << " slots, x " << c.x;
}

// On the crate's path (from -13 in steps of krok) every slot has a frame in which the
// player presses for it, and a press in any of them drops the crate there.
TEST(DemoSlots, EverySlotCanBeAimedAtEveryTempo) {
    for (int slots : {6, 4})
        for (int step : {1, 2, 4})
            for (int s = 0; s < slots; ++s) {
                int chances = 0;
                for (int x = kCrateStart; x < kCrateEnd; x += step)
                    if (demo::in_press_window(x, s, slots, step)) {
                        ++chances;
                        EXPECT_EQ(demo::slot_if_pressed(x, slots), s) << x;
                        EXPECT_LT(x, drop_position(slots, s)) << "pressed before it gets there";
                    }
                EXPECT_GE(chances, 2) << slots << " slots, krok " << step << ", slot " << s;
            }
}

class DemoPlayerTest : public CratesTest {
  protected:
    void SetUp() override {
        CratesTest::SetUp();
        wczytanie_fontu();
    }
    // The demo player at every frame, and `also` after it.
    void autoplay(std::function<void()> also) {
        every_frame([this, also](pc::Time when) {
            autoplay_frame(m(), when);
            also();
        });
    }
};

// The figure files a stretch of the event log shows opened.
std::vector<std::string> figure_files_opened(const std::string& log) {
    std::vector<std::string> files;
    for (const auto& line : pc::testing::starting(pc::testing::parse_log(log), "file open "))
        for (const FigureSet& set : kFigureSets)
            if (line.words.ends_with(std::string(set.file) + " ok")) files.push_back(set.file);
    return files;
}

// A round of every kind played by the demo player as the option screen starts the kind:
// the kind's figure file, its boards all served and crates of its own rules; the player
// lets the tune play and goes on with Space; Esc in the next round ends the kind.
TEST_F(DemoPlayerTest, PlaysARoundOfEveryKindAndGoesOn) {
    long fetches = 0;
    for (int kind = 0; kind < kKinds; ++kind)
        for (int t : {0, 2}) {
            if (t == 0 && kind != 2 && kind != 5) continue;  // slow play: two kinds
            SCOPED_TRACE(std::string(kKindRules[kind].name) + " at tempo " + std::to_string(t));
            tempo = static_cast<std::int16_t>(t);
            ilprob = 3;
            std::vector<Stage> stages;
            std::vector<SentCrate> crates;
            long crate_seen = lot.number;
            long esc_frame = -1;
            int most_placed = 0;
            autoplay([&] {
                if (stages.empty() || stages.back() != stage) stages.push_back(stage);
                most_placed = std::max(most_placed, runda.placed);
                if (stage == Stage::kPlay && lot.number != crate_seen) {
                    crate_seen = lot.number;
                    if (lot.pass == 0) crates.push_back(crate_now(kind));
                }
                if (esc_frame >= 0) {
                    if (frames() == esc_frame + 1) key_up(kScanEsc);
                    return;
                }
                // After the clearing, Esc as soon as the next round plays.
                const bool cleared =
                    std::find(stages.begin(), stages.end(), Stage::kClearing) != stages.end();
                if (cleared && stage == Stage::kPlay) {
                    key_down(kScanEsc);
                    esc_frame = frames();
                }
            });
            const std::size_t from = m().log().captured().size();
            const bool ended =
                ends_within(30 * 60 * pc::kSecond, "the game kind", [&] { gra_rodzaju(kind); });
            stop_hook();
            EXPECT_EQ(figure_files_opened(log_since(from)),
                      std::vector<std::string>{kKindRules[kind].file});
            expect_crates_of_kind(kind, crates);
            ASSERT_TRUE(ended);
            EXPECT_EQ(most_placed, kKindRules[kind].boards);
            ASSERT_GE(stages.size(), 2u);
            EXPECT_NE(std::find(stages.begin(), stages.end(), Stage::kLayout), stages.end());
            EXPECT_NE(std::find(stages.begin(), stages.end(), Stage::kWaiting), stages.end());
            EXPECT_NE(std::find(stages.begin(), stages.end(), Stage::kClearing), stages.end())
                << "Space after the tune";
            fetches += std::count(stages.begin(), stages.end(), Stage::kFetch);
            EXPECT_TRUE(m().exit_report().vectors_replaced.empty());
            EXPECT_FALSE(m().exit_report().speaker_sounding);
            esc = 0;
        }
    EXPECT_GT(fetches, 0) << "now and then a crate is dropped on a wrong board";
}

// The intro and the option screen wait for the person at the keyboard: the demo player
// presses nothing there.
TEST_F(DemoPlayerTest, LeavesTheIntroAndTheOptionScreenAlone) {
    long intro_frames = 0, option_frames = 0;
    std::uint8_t held = 0;
    bool farewell_key = false;
    autoplay([&] {
        if (held != 0) {
            key_up(held);
            held = 0;
            return;
        }
        if (stage == Stage::kIntro && ++intro_frames == 600) held = kScanSpace;
        if (stage == Stage::kOptions && ++option_frames == 300) held = kScanEsc;
        if (stage == Stage::kFarewell && !farewell_key) {
            held = kScanA;
            farewell_key = true;
        }
        if (held != 0) key_down(held);
    });
    const std::size_t from = m().log().captured().size();
    gra();
    stop_hook();
    EXPECT_GE(intro_frames, 600);
    EXPECT_GE(option_frames, 300);
    const std::string log = log_since(from);
    // Only the three keys of this test went down.
    EXPECT_EQ(count_lines(log, "key down"), 3);
}

}  // namespace
}  // namespace crates::testing
