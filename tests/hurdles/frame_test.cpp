// The frame of the games: a ten-round game and a continuous game played through by the
// demo player (which presses Space as a child would), on a machine with a card.
#include "hurdles/frame.h"

#include <gtest/gtest.h>

#include <vector>

#include "hurdles/demo_player.h"
#include "hurdles/playfm.h"
#include "hurdles/sample_set.h"
#include "hurdles/screen.h"
#include "platform/vga.h"
#include "support/hurdles_fixture.h"

namespace hurdles::testing {
namespace {

// A game played through takes about two virtual minutes; one that runs to this limit has
// hung (a pattern that cannot be drawn, a wait that never ends).
constexpr pc::Time kGameLimit = 5 * 60 * pc::kSecond;

class FrameTest : public HurdlesTest {
  protected:
    void SetUp() override {
        HurdlesTest::SetUp();
        pc::srand(11);
        wczytanie_fontu();
        init_graph();
        screen_virtual();
        init_sb();
        get_sounds();
        bios_int9_ = m().memory().read32(9 * 4);
    }
    void TearDown() override {
        end_sounds();
        close_sb();
        HurdlesTest::TearDown();
    }
    // The demo player plays; the sample of every child's run is noted as it starts.
    void play_with_the_demo_player() {
        bool handler = false;
        every_frame([this, handler](pc::Time t) mutable {
            const bool now = m().memory().read32(9 * 4) != bios_int9_;
            if (now && !handler) samples_.push_back(NrSound);
            handler = now;
            autoplay_frame(m(), t);
        });
    }
    // Window i shows its yellow disc (lit) or its light blue glass (dark).
    std::uint8_t window_colour(int i) {
        const int column = i < 5 ? 1 : 76;
        const int top = 302 - 48 * (i % 5);
        return m().vga().pixel(8 * column + 6, top + 9);
    }
    std::vector<int> samples_;
    std::uint32_t bios_int9_ = 0;
};

TEST_F(FrameTest, TenSuccessesLightTenWindowsAndEndWithTheReward) {
    ASSERT_EQ(sb_jest, 1);
    ASSERT_GE(NSounds, 8);
    play_with_the_demo_player();
    const bool ended = ends_within(kGameLimit, "the ten-round game", [] { dziesiec_rund(); });
    every_frame({});
    ASSERT_TRUE(ended);
    EXPECT_EQ(stage, Stage::kReward) << "the reward ran and was ended by a key";
    for (int i = 0; i < 10; ++i) EXPECT_EQ(window_colour(i), 14) << i;
    // The sample advances after every run, failed or not, and wraps after the last.
    ASSERT_GE(samples_.size(), 10u);
    for (std::size_t r = 0; r < samples_.size(); ++r)
        EXPECT_EQ(samples_[r], static_cast<int>(r % static_cast<std::size_t>(NSounds))) << r;
    EXPECT_EQ(player.playing, 0) << "the tune stopped with the reward";
    EXPECT_EQ(m().exit_report().vectors_replaced, std::vector<int>{0x0F})
        << "only the card's line 7 keeps its handler until close_sb";
}

TEST_F(FrameTest, EscInTheChildsRunLeavesTheGameWithoutTheReward) {
    bool sent = false;
    every_frame([&](pc::Time) {
        if (!sent && m().memory().read32(9 * 4) != bios_int9_) {
            m().keyboard().key_down(kScanEsc, false);
            sent = true;
        }
    });
    const bool ended = ends_within(kGameLimit, "the ten-round game", [] { dziesiec_rund(); });
    every_frame({});
    ASSERT_TRUE(ended);
    m().keyboard().key_up(kScanEsc, false);
    EXPECT_EQ(stage, Stage::kRounds);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(window_colour(i), 9) << i;
    for (int i = 0; i < 64; ++i) EXPECT_EQ(m().vga().dac_entry(i), pc::VgaDac::Entry{}) << i;
}

TEST_F(FrameTest, TheContinuousGameIsWonByOneLongRun) {
    play_with_the_demo_player();
    const bool ended = ends_within(kGameLimit, "the continuous game", [] { gra_ciagla(); });
    every_frame({});
    ASSERT_TRUE(ended);
    EXPECT_EQ(stage, Stage::kReward);
    ASSERT_FALSE(samples_.empty());
    for (std::size_t r = 0; r < samples_.size(); ++r)
        EXPECT_EQ(samples_[r], static_cast<int>(r % static_cast<std::size_t>(NSounds))) << r;
}

}  // namespace
}  // namespace hurdles::testing
