// The speaker tune: its table, the steps of nastepny_dzwiek (one tune step every second
// call, a note for one tune step and then its silence), the wrap, and the S switch.
#include "crates/muzyka.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game_fixture.h"

namespace crates::testing {
namespace {

class MuzykaTest : public CratesTest {
  protected:
    // Calls nastepny_dzwiek `calls` times; the calls (1-based) at which a note started, with
    // the tone heard, and the tone after every call.
    struct Heard {
        std::vector<long> started_at;
        std::vector<int> hz;
        std::vector<int> after_call;
    };
    Heard play(long calls) {
        Heard h;
        int before = tone();
        for (long c = 1; c <= calls; ++c) {
            nastepny_dzwiek();
            const int now = tone();
            if (now != 0 && before == 0) {
                h.started_at.push_back(c);
                h.hz.push_back(now);
            }
            EXPECT_FALSE(now != 0 && before != 0 && now != before)
                << "a note runs into the next at call " << c;
            h.after_call.push_back(now);
            before = now;
        }
        return h;
    }
};

struct Pair {
    int duration, hz;
};

std::vector<Pair> pairs() {
    std::vector<Pair> out;
    for (int i = 0; music_tab[i] != 0; i += 2) out.push_back({music_tab[i], music_tab[i + 1]});
    return out;
}

TEST(MuzykaTable, SixtyNinePairsOfTheAllowedValuesWithTheGivenOpeningAndClosing) {
    const auto p = pairs();
    ASSERT_EQ(p.size(), 69u);
    EXPECT_EQ(music_tab[2 * 69], 0) << "ended by a duration of 0";
    const std::set<int> durations = {2, 4, 6, 8, 12};
    const std::set<int> tones = {523, 529, 587, 659, 698, 784, 880, 932, 1047, 1175, 1319, 1397};
    int steps = 0;
    for (const Pair& q : p) {
        EXPECT_TRUE(durations.count(q.duration)) << q.duration;
        EXPECT_TRUE(tones.count(q.hz)) << q.hz;
        steps += q.duration + 1;
    }
    EXPECT_EQ(steps, 453) << "tune steps in one pass";
    const Pair opening[] = {{4, 698},  {4, 698},  {4, 698}, {8, 698}, {4, 880},
                            {6, 1047}, {2, 1047}, {4, 880}, {8, 698}};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(p[i].duration, opening[i].duration) << i;
        EXPECT_EQ(p[i].hz, opening[i].hz) << i;
    }
    const Pair closing[] = {{4, 698}, {4, 659}, {12, 698}, {12, 698}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p[65 + i].duration, closing[i].duration) << i;
        EXPECT_EQ(p[65 + i].hz, closing[i].hz) << i;
    }
}

// After init_music the first call is silent, the second starts the first note; each pair
// sounds for one tune step (two calls) and is followed by its silent tune steps; after the
// last pair the tune goes on with the first without a pause beyond the last silence.
TEST_F(MuzykaTest, OnePassAndTheWrapFollowTheTable) {
    const auto p = pairs();
    init_music();
    const Heard h = play(2 * 453 * 2 + 4);
    ASSERT_GE(h.started_at.size(), 2 * p.size() + 1);
    EXPECT_EQ(h.after_call[0], 0) << "the first call plays nothing";
    long due = 2;
    for (std::size_t n = 0; n < 2 * p.size() + 1; ++n) {
        const Pair& q = p[n % p.size()];
        SCOPED_TRACE(n);
        EXPECT_EQ(h.started_at[n], due);
        EXPECT_EQ(h.hz[n], heard_hz(static_cast<unsigned>(q.hz)));
        // Sounding for the two calls of its tune step, silent from the next tune step
        // (after_call[c - 1] is the tone after call c).
        EXPECT_NE(h.after_call[due - 1], 0);
        EXPECT_NE(h.after_call[due], 0);
        EXPECT_EQ(h.after_call[due + 1], 0);
        due += 2 * (q.duration + 1);
    }
}

TEST_F(MuzykaTest, InitMusicStartsTheTuneAgainFromItsFirstNote) {
    init_music();
    play(2 * 40);  // somewhere in the tune
    stop_music();
    init_music();
    const Heard h = play(2);
    ASSERT_EQ(h.started_at.size(), 1u);
    EXPECT_EQ(h.started_at[0], 2);
    EXPECT_EQ(h.hz[0], heard_hz(music_tab[1]));
    EXPECT_EQ(mus_adr, 2);
}

// The S key flips the switch through the keyboard handler. Off: the sounding note ends at
// the next tune step and no note starts, while the tune goes on; on again: the next note
// that falls due sounds, where the tune has got to.
TEST_F(MuzykaTest, SwitchingTheMusicOffAndOnWithS) {
    init_klaw();
    init_music();
    play(2);  // the first note sounds
    ASSERT_NE(tone(), 0);
    tap(kScanS);
    EXPECT_EQ(soundkey, 0);
    const Heard off = play(2 * 100);
    EXPECT_EQ(off.after_call[1], 0) << "the sounding note ends at the next tune step";
    EXPECT_TRUE(off.started_at.empty());
    const std::uint16_t reached = mus_adr;
    EXPECT_GT(reached, 2 * 10) << "the tune went on silently";
    tap(kScanS);
    EXPECT_EQ(soundkey, 1);
    // The next note due is the pair at mus_adr, after the silence still left (del).
    const long due = 2 * (static_cast<long>(del) + 1) - crates::m;
    const Heard on = play(due);
    ASSERT_EQ(on.started_at.size(), 1u);
    EXPECT_EQ(on.started_at[0], due);
    EXPECT_EQ(on.hz[0], heard_hz(music_tab[reached + 1]));
    restore_klaw();
}

TEST_F(MuzykaTest, QsoundFollowsTheSwitchAndStopMusicSilences) {
    struct Case {
        std::uint8_t switch_on;
        bool sounds;
    };
    for (const Case c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(static_cast<int>(c.switch_on));
        soundkey = c.switch_on;
        qsound(784);
        EXPECT_EQ(tone() != 0, c.sounds);
        stop_music();
        EXPECT_EQ(tone(), 0);
    }
}

}  // namespace
}  // namespace crates::testing
