// The reward: the speaker melody and the fence rhythm tables, and the jumper hopping over
// the fences until a key is pressed, with and without a card.
#include "hurdles/reward.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "hurdles/rounds.h"
#include "hurdles/screen.h"
#include "platform/vga.h"
#include "support/hurdles_fixture.h"

namespace hurdles::testing {
namespace {

int pairs(const NotePair* table) {
    int n = 0;
    while (table[n].duration != 0) ++n;
    return n;
}

TEST(RewardTables, TheSpeakerMelodyHasItsOpeningItsClosingAndItsLength) {
    ASSERT_EQ(pairs(muztab), 176);
    int total = 0;
    const std::set<int> durations = {4, 8, 16};
    const std::set<int> tones = {523, 587, 659, 698, 784, 880, 932, 987, 1046};
    for (int i = 0; i < 176; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(durations.count(muztab[i].duration));
        EXPECT_TRUE(tones.count(muztab[i].frequency));
        total += muztab[i].duration;
    }
    EXPECT_EQ(total, 1152);
    const NotePair opening[] = {{8, 1046}, {4, 1046}, {4, 880}, {4, 698}, {4, 880},
                                {8, 1046}, {4, 1046}, {4, 880}, {8, 698}};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(muztab[i].duration, opening[i].duration) << i;
        EXPECT_EQ(muztab[i].frequency, opening[i].frequency) << i;
    }
    const NotePair closing[] = {{4, 784}, {8, 698}, {16, 698}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(muztab[173 + i].duration, closing[i].duration) << i;
        EXPECT_EQ(muztab[173 + i].frequency, closing[i].frequency) << i;
    }
}

TEST(RewardTables, TheFenceRhythmWithACardIsOneLongGapThenEvenOnes) {
    ASSERT_EQ(pairs(muz2tab), 33);
    EXPECT_EQ(muz2tab[0].duration, 12);
    for (int i = 1; i < 33; ++i) EXPECT_EQ(muz2tab[i].duration, 8) << i;
}

class RewardTest : public GameScreenTest {
  protected:
    // A key (Enter) goes down after `frames` frames.
    void key_after(long frames_from_now) {
        const long at = frames() + frames_from_now;
        every_frame([this, at](pc::Time) {
            if (frames() == at) m().keyboard().key_down(kScanEnter, false);
            if (frames() == at + 2) m().keyboard().key_up(kScanEnter, false);
        });
    }
};

TEST_F(RewardTest, WithoutACardEachJumpSoundsTheNextNoteOfTheMelody) {
    const std::size_t from = m().log().captured().size();
    key_after(1500);
    gra_kol();
    every_frame({});
    // Each note sounds for one frame, in the melody's order, one a jump.
    std::vector<std::string> tones;
    std::istringstream log(m().log().captured().substr(from));
    std::string line;
    while (std::getline(log, line))
        if (line.find("speaker on") != std::string::npos)
            tones.push_back(line.substr(line.find(' ') + 1));
    ASSERT_GT(tones.size(), 10u);
    for (std::size_t i = 0; i < tones.size(); ++i)
        ASSERT_EQ(tones[i], speaker_on(muztab[i].frequency)) << i;
    EXPECT_FALSE(m().exit_report().speaker_sounding);
    EXPECT_FALSE(pc::kbhit()) << "the key that ended the reward is consumed";
}

TEST_F(RewardTest, TheFenceGapsFollowTheTable) {
    struct Case {
        int card;
        std::vector<int> gaps;  // the first gaps between fences, in units
    };
    const Case cases[] = {
        {0, {48, 24, 24, 24, 24, 48, 24, 24}},  // 6 units a duration step of the melody
        {1, {72, 48, 48, 48, 48, 48, 48, 48}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        sb_jest = c.card;
        std::vector<int> first;
        bool seen = false;
        every_frame([&](pc::Time) {
            // The first frame of the stream: the fences have moved 2 units from their start.
            if (!seen && ptytab[0] == 318) {
                seen = true;
                for (int i = 0; i < 15; ++i) first.push_back(ptytab[i]);
                m().keyboard().key_down(kScanEnter, false);
            }
        });
        gra_kol();
        every_frame({});
        m().keyboard().key_up(kScanEnter, false);
        ASSERT_EQ(first.size(), 15u);
        for (std::size_t i = 0; i < c.gaps.size(); ++i)
            EXPECT_EQ(first[i + 1] - first[i], c.gaps[i]) << i;
    }
    sb_jest = 0;
}

TEST_F(RewardTest, TheJumperHopsOverTheFencesAndLandsAgain) {
    // In the air the jumper's cell above the ground (rows 290-321) shows him; after the
    // landing it is sky again (the blank cell at x = 36 covers byte columns 9-12).
    int lifts = 0;
    int landings = 0;
    bool in_air = false;
    const long stop_at = frames() + 2000;
    every_frame([&](pc::Time) {
        pc::Vga& vga = m().vga();
        bool air = false;
        for (int x = 72; x < 96 && !air; ++x)
            for (int y = 290; y < 322 && !air; ++y) air = vga.pixel(x, y) != 11;
        if (air && !in_air) ++lifts;
        if (!air && in_air) ++landings;
        in_air = air;
        if (frames() == stop_at) m().keyboard().key_down(kScanEnter, false);
    });
    gra_kol();
    every_frame({});
    m().keyboard().key_up(kScanEnter, false);
    EXPECT_GT(lifts, 10);
    EXPECT_LE(lifts - landings, 1);
    EXPECT_GE(lifts - landings, 0);
}

}  // namespace
}  // namespace hurdles::testing
