// The continuous game: the run that repeats the pattern, its hidden repetitions, and the
// judging of presses as the fences stream towards the jumper at x = 36.
#include <gtest/gtest.h>

#include <vector>

#include "hurdles/rounds.h"
#include "hurdles/screen.h"
#include "platform/vga.h"
#include "support/hurdles_fixture.h"

namespace hurdles::testing {
namespace {

class ContinuousTest : public GameScreenTest {
  protected:
    void set_pattern(std::initializer_list<int> slots) {
        std::fill(std::begin(pozycje), std::end(pozycje), std::int16_t{0});
        for (int s : slots) pozycje[s] = 1;
    }
    // Presses Space once for every fence, in its press window, except `skipped`; with
    // `early` it also presses once while that fence is still far, between two jumps.
    void child(int skipped = -1, int early = -1) {
        done_ = std::vector<bool>(static_cast<std::size_t>(ilep), false);
        bool extra_done = false;
        every_frame([this, skipped, early, extra_done](pc::Time) mutable {
            if (down_) {
                release_space();
                down_ = false;
                return;
            }
            if (early >= 0 && !extra_done && ptytab[early] > 100 && ptytab[early] < 110) {
                extra_done = true;
                press_space();
                down_ = true;
                return;
            }
            // The next fence to jump: the first one not yet at the take-off point. Its
            // press window opens when it has passed 72 (the fence before it may still be
            // under the jumper).
            for (int i = 0; i < ilep; ++i) {
                const int p = ptytab[i];
                if (p <= 50) continue;
                if (p > 54 && p < 66 && i != skipped && !done_[static_cast<std::size_t>(i)]) {
                    done_[static_cast<std::size_t>(i)] = true;
                    press_space();
                    down_ = true;
                }
                break;
            }
        });
    }
    std::vector<bool> done_;
    bool down_ = false;
};

TEST_F(ContinuousTest, RunSizesAndHiddenRepetitionsForEveryCount) {
    struct Case {
        int count;
        std::initializer_list<int> slots;
        int fences, lpvis, fpvis;
    };
    const Case cases[] = {
        {2, {0, 2}, 20, 13, 18},
        {3, {0, 1, 3}, 27, 17, 24},
        {4, {0, 2, 3, 5}, 32, 19, 28},
        {5, {0, 1, 4, 6, 7}, 40, 24, 35},
        {6, {0, 1, 2, 5, 7, 8}, 42, 23, 36},
        {7, {0, 1, 3, 4, 6, 8, 9}, 49, 27, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // A pattern drawn anew...
        losowanie_c(c.count, 1);
        EXPECT_EQ(ilep, c.fences);
        EXPECT_EQ(lpvis, c.lpvis);
        EXPECT_EQ(fpvis, c.fpvis);
        // ...and one set by hand, after a failure: the fence positions follow its slots,
        // each repetition 72 units after the last fence of the one before.
        set_pattern(c.slots);
        losowanie_c(c.count, 0);
        std::vector<int> slot(c.slots);
        EXPECT_EQ(ptytab[0], 320);
        for (int i = 1; i < ilep; ++i) {
            const int k = i % c.count;
            const int gap = k != 0 ? 24 * (slot[static_cast<std::size_t>(k)] -
                                           slot[static_cast<std::size_t>(k - 1)])
                                   : 72;
            ASSERT_EQ(ptytab[i] - ptytab[i - 1], gap) << i;
        }
    }
}

TEST_F(ContinuousTest, EveryFenceJumpedWinsAtBothTempos) {
    for (std::int16_t t : {1, 2}) {
        SCOPED_TRACE(t);
        tempo = t;
        set_pattern({0, 2, 3});
        losowanie_c(3, 1);
        set_pattern({0, 2, 3});
        losowanie_c(3, 0);
        const std::size_t from = m().log().captured().size();
        child();
        EXPECT_EQ(grawew_c(), 1);
        every_frame({});
        const std::string log = m().log().captured().substr(from);
        long tones = 0;
        for (auto at = log.find(speaker_on(880)); at != std::string::npos;
             at = log.find(speaker_on(880), at + 1))
            ++tones;
        EXPECT_EQ(tones, ilep);
        EXPECT_TRUE(m().exit_report().vectors_replaced.empty());
        EXPECT_FALSE(m().exit_report().speaker_sounding);
    }
}

TEST_F(ContinuousTest, AMissedFenceFailsAndErasesTheFencesShown) {
    set_pattern({0, 2, 3});
    losowanie_c(3, 1);
    child(4);
    EXPECT_EQ(grawew_c(), 0);
    every_frame({});
    EXPECT_EQ(ptytab[4], 50) << "the run stops as the unjumped fence reaches the jump point";
    // No fence pixel is left on the lower track: the cells show the sky again.
    pc::Vga& vga = m().vga();
    for (int i = 0; i < ilep; ++i) {
        const bool shown = i <= lpvis || i >= fpvis;
        // Left of x = 40 the jumper's cell is erased at x = 36 itself, one byte right of
        // where he was drawn, so his left edge stays on the screen.
        if (!shown || ptytab[i] < 40 || ptytab[i] > 280) continue;
        const int x = 2 * ptytab[i];
        for (int dx = 0; dx < 16; ++dx)
            for (int y = 326; y < 358; ++y) ASSERT_EQ(vga.pixel(x + dx, y), 11) << i << " " << y;
    }
    // After the failure the same run starts again from the right edge.
    const std::int16_t fences = ilep;
    losowanie_c(3, 0);
    EXPECT_EQ(ptytab[0], 320);
    EXPECT_EQ(ilep, fences);
}

TEST_F(ContinuousTest, APressBetweenTwoJumpsFailsAtTheNextMultipleOf24) {
    set_pattern({0, 2, 3});
    losowanie_c(3, 1);
    // Fence 3 opens the second repetition, 72 units after fence 2: a press made after
    // fence 2 was jumped and long before fence 3 comes is a fault when fence 3 passes 96.
    child(-1, 3);
    EXPECT_EQ(grawew_c(), 0);
    every_frame({});
    EXPECT_EQ(ptytab[3], 96);
}

}  // namespace
}  // namespace hurdles::testing
