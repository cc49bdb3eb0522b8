// The rounds of the ten-round game played frame by frame: a frame hook presses Space as
// a child would, before the jump points each case names, and watches the child's jumper.
#include "hurdles/rounds.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "hurdles/screen.h"
#include "support/hurdles_fixture.h"
#include "support/log_lines.h"

namespace hurdles::testing {
namespace {

using pc::testing::count_lines;

class RoundsTest : public GameScreenTest {
  protected:
    // The worked example: count 3, accents on slots 0, 2 and 3.
    void set_up_example() {
        std::fill(std::begin(pozycje), std::end(pozycje), std::int16_t{0});
        pozycje[0] = pozycje[2] = pozycje[3] = 1;
        losowanie(3, 0);
    }
    // The child: the start press while the jumper waits, then one press (a frame down)
    // in the frames before each of `points`. Records the frames in which the jumper moved;
    // calls `also` first at every frame.
    void child_presses(
        std::set<int> points, bool start = true, std::function<void()> also = [] {}) {
        pressed_.clear();
        moves_.clear();
        last_x_ = ludpozd;
        every_frame([this, points, start, also](pc::Time) {
            also();
            if (ludpozd != last_x_) moves_.push_back(frames());
            last_x_ = ludpozd;
            if (down_) {
                release_space();
                down_ = false;
                return;
            }
            if (start && pressed_.insert(0).second) {
                press_space();
                down_ = true;
                return;
            }
            for (int p : points) {
                const int ahead = p - ludpozd;
                if (ahead >= 4 + tempo && ahead <= 12 && pressed_.insert(p).second) {
                    press_space();
                    down_ = true;
                }
            }
        });
    }
    void play_up_to_the_child() {
        reset_globals();
        set_up_example();
        wjazd(3);
        ruch_g();
    }
    std::string log_since(std::size_t from) { return m().log().captured().substr(from); }

    // The jumper at x is on the screen with his feet at row y: the 32 rows above y hold,
    // byte for byte, his running (frame 0) or his in-the-air cell (frame 4) of the hidden
    // page, whose copies at x - 1 mod 4 are shifted for x.
    bool jumper_at(int x, int y, bool in_the_air) {
        const int shift = (x - 1) % 4;
        const int source = (in_the_air ? 32 : 0) + 4 * shift;
        const int column = (x - 1) / 4;
        for (int r = 0; r < 32; ++r)
            for (int px = 0; px < 32; ++px)
                if (m().vga().pixel(8 * column + px, y - 32 + r) !=
                    m().vga().pixel(8 * source + px, kHiddenRow + r))
                    return false;
        return true;
    }
    // The phase 0-3 of the stripe on the screen at row y (and y + 1), or -1: phase p
    // has a 2-pixel dash in every 8 pixels between the walls, at pixels 7 and 0, 1-2,
    // 3-4 or 5-6.
    int stripe_phase(int y) {
        constexpr std::uint8_t kDashes[4] = {0x81, 0x60, 0x18, 0x06};
        for (int p = 0; p < 4; ++p) {
            bool all = true;
            for (int row = y; row <= y + 1 && all; ++row)
                for (int x = 48; x < 592 && all; ++x) {
                    const bool dash = (kDashes[p] << (x % 8)) & 0x80;
                    all = m().vga().pixel(x, row) == (dash ? 6 : 11);
                }
            if (all) return p;
        }
        return -1;
    }
    static constexpr int kHiddenRow = 480;  // the hidden page's row 0 in video memory

    std::set<int> pressed_;
    std::vector<long> moves_;
    std::int16_t last_x_ = 0;
    bool down_ = false;
};

TEST_F(RoundsTest, WorkedExampleRunInPutsTheFencesAtTheirSlots) {
    set_up_example();
    EXPECT_EQ(lastpoz, 128);
    const long before = frames();
    wjazd(3);
    EXPECT_EQ(frames() - before, 133) << "132 frames of run-in and the one the child stands in";
    EXPECT_EQ(plotpoz[0], 46);
    EXPECT_EQ(plotpoz[1], 94);
    EXPECT_EQ(plotpoz[2], 118);
    EXPECT_EQ(ludpozg, 28);
    EXPECT_EQ(ludpozd, 28);
}

TEST_F(RoundsTest, TheDemonstrationJumpsEveryFenceWithATone) {
    for (std::int16_t t : {1, 2}) {
        SCOPED_TRACE(t);
        reset_globals();
        tempo = t;
        set_up_example();
        wjazd(3);
        const std::size_t from = m().log().captured().size();
        const long before = frames();
        ruch_g();
        EXPECT_EQ(count_lines(log_since(from), speaker_on(880)), 3);
        EXPECT_EQ(count_lines(log_since(from), "speaker off"), 3) << "each tone ends a frame later";
        EXPECT_EQ(ludpozg, 128);
        EXPECT_EQ(frames() - before, 100 / t + 1);
    }
}

// In a jump the jumper is drawn 36 rows above his track, his feet at row 162 over the
// upper track (198) and 322 over the lower one (358), for the 22 units of every jump; the
// rest of the run he runs on his track. The worked example has three jumps.
TEST_F(RoundsTest, AJumperInTheAirIsDrawn36RowsAboveHisTrack) {
    struct Case {
        const char* what;
        bool child;
        int ground, air;
    };
    for (const Case& c :
         {Case{"the demonstration", false, 198, 162}, Case{"the child's run", true, 358, 322}}) {
        for (std::int16_t t : {1, 2}) {
            SCOPED_TRACE(std::string(c.what) + ", tempo " + std::to_string(t));
            reset_globals();
            tempo = t;
            set_up_example();
            wjazd(3);
            if (c.child) ruch_g();
            std::int16_t& x = c.child ? ludpozd : ludpozg;
            const std::int16_t start = x;
            long in_the_air = 0, running = 0, neither = 0;
            // Each frame shows the step before it: the jumper drawn at x.
            auto look = [&] {
                if (x == start) return;  // not on his way yet
                if (jumper_at(x, c.air, true))
                    ++in_the_air;
                else if (jumper_at(x, c.ground, false))
                    ++running;
                else
                    ++neither;
            };
            if (c.child) {
                child_presses({80, 104}, true, look);
                EXPECT_EQ(ruch_d(), 1);
            } else {
                every_frame([&](pc::Time) { look(); });
                ruch_g();
            }
            every_frame({});
            // 100 units to the end of the run, 22 of each of the three jumps in the air.
            EXPECT_EQ(in_the_air, 3 * 22 / t);
            EXPECT_EQ(running, 100 / t - 3 * 22 / t);
            EXPECT_EQ(neither, 0);
        }
    }
}

// The stripes of both tracks step one phase a frame, 3, 2, 1, 0, 3, ..., through the run-in
// (from phase 0, as the game screen draws them) and on through the run-out.
TEST_F(RoundsTest, TheTrackStripesStepBackThroughTheirPhasesInTheRunInAndTheRunOut) {
    std::vector<int> upper, lower;
    auto watch = [&] {
        upper.clear();
        lower.clear();
        every_frame([&](pc::Time) {
            upper.push_back(stripe_phase(198));
            lower.push_back(stripe_phase(358));
        });
    };
    // After k frame steps the phase is -k mod 4: the first frame still shows phase 0.
    auto backwards = [](std::size_t frames) {
        std::vector<int> phases;
        for (std::size_t k = 0; k < frames; ++k)
            phases.push_back(static_cast<int>((4 - k % 4) % 4));
        return phases;
    };
    ASSERT_EQ(stripe_phase(198), 0);
    ASSERT_EQ(stripe_phase(358), 0);
    set_up_example();
    watch();
    wjazd(3);
    every_frame({});
    // 132 steps, each seen at the next frame, and the frame the child stands in.
    EXPECT_EQ(upper, backwards(133));
    EXPECT_EQ(lower, backwards(133));
    ruch_g();
    child_presses({104});  // fails at 80
    ASSERT_EQ(ruch_d(), 0);
    every_frame({});
    watch();
    wyjazd(3);
    every_frame({});
    // 64 steps; the last one is drawn after the last frame.
    EXPECT_EQ(upper, backwards(64));
    EXPECT_EQ(lower, backwards(64));
    EXPECT_EQ(stripe_phase(198), 0);
}

TEST_F(RoundsTest, TheChildsRunIsJudgedAtEveryJumpPoint) {
    struct Case {
        const char* what;
        std::set<int> presses;  // besides the start press, which is the jump at slot 0
        std::int16_t tempo;
        int result;
        int stops_at;
        long tones;
    };
    const Case cases[] = {
        {"every fence jumped", {80, 104}, 1, 1, 128, 3},
        {"every fence jumped, fast", {80, 104}, 2, 1, 128, 3},
        {"a press pending at the empty slot fails there", {56, 80, 104}, 1, 0, 56, 1},
        {"a fence not jumped fails there", {104}, 1, 0, 80, 1},
        {"the last fence not jumped", {80}, 2, 0, 104, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        play_up_to_the_child();
        tempo = c.tempo;
        const std::size_t from = m().log().captured().size();
        child_presses(c.presses);
        EXPECT_EQ(ruch_d(), c.result);
        every_frame({});
        EXPECT_EQ(ludpozd, c.stops_at);
        EXPECT_EQ(count_lines(log_since(from), speaker_on(880)), c.tones);
        EXPECT_FALSE(m().exit_report().speaker_sounding);
        EXPECT_TRUE(m().exit_report().vectors_replaced.empty())
            << "the keyboard handler is removed";
    }
}

TEST_F(RoundsTest, AtTempoOneTheChildsRunLastsOneHundredFramesAfterTheStartPress) {
    play_up_to_the_child();
    child_presses({80, 104});
    EXPECT_EQ(ruch_d(), 1);
    ASSERT_FALSE(moves_.empty());
    EXPECT_EQ(moves_.size(), 100u);
    EXPECT_EQ(moves_.back() - moves_.front(), 99) << "one step every frame";
}

TEST_F(RoundsTest, EscInsteadOfTheStartPressEndsWithoutARun) {
    play_up_to_the_child();
    bool sent = false;
    every_frame([&](pc::Time) {
        if (!sent) m().keyboard().key_down(kScanEsc, false);
        sent = true;
    });
    EXPECT_EQ(ruch_d(), -1);
    EXPECT_EQ(ludpozd, 28);
}

TEST_F(RoundsTest, HoldingSpaceRepeatsThePressAndFailsAtTheEmptySlotThatFollows) {
    // Accents on slots 0, 1 and 3: Space goes down after the first jump point and is held
    // there; its make code jumps the fence of slot 1, and the keyboard's repeats, which
    // start half a second later, are taken at the empty slot 2.
    reset_globals();
    std::fill(std::begin(pozycje), std::end(pozycje), std::int16_t{0});
    pozycje[0] = pozycje[1] = pozycje[3] = 1;
    losowanie(3, 0);
    wjazd(3);
    ruch_g();
    bool started = false;
    every_frame([&](pc::Time) {
        if (!started) {
            press_space();
            started = true;
            down_ = true;
        } else if (down_ && ludpozd == 30) {
            release_space();
            down_ = false;
        } else if (!down_ && ludpozd == 36) {
            press_space();
            down_ = true;
        }
    });
    EXPECT_EQ(ruch_d(), 0);
    every_frame({});
    release_space();
    EXPECT_EQ(ludpozd, 80);
}

TEST_F(RoundsTest, RunOutTakesBothJumpersAndTheFencesOut) {
    play_up_to_the_child();
    child_presses({104});  // fails at 80
    EXPECT_EQ(ruch_d(), 0);
    every_frame({});
    const long before = frames();
    wyjazd(3);
    EXPECT_EQ(ludpozg, 0);
    EXPECT_EQ(ludpozd, 80 - 128);
    EXPECT_EQ(frames() - before, 64);
    EXPECT_EQ(plotpoz[0], 46 - 128);
}

}  // namespace
}  // namespace hurdles::testing
