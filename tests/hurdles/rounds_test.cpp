// The rounds of the ten-round game played frame by frame: a frame hook presses Space as
// a child would, before the jump points each case names, and watches the child's jumper.
#include "hurdles/rounds.h"

#include <gtest/gtest.h>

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
    // in the frames before each of `points`. Records the frames in which the jumper moved.
    void child_presses(std::set<int> points, bool start = true) {
        pressed_.clear();
        moves_.clear();
        last_x_ = ludpozd;
        every_frame([this, points, start](pc::Time) {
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
