// The demo player's judgement: which symbol it goes for and what a shot would meet.
#include "shooter/demo_player.h"

#include <gtest/gtest.h>

#include <vector>

#include "shooter/playfield_geometry.h"
#include "support/game_fixture.h"

namespace shooter::testing {
namespace {

class DemoTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        const std::uint8_t t[6] = {'A', 'a', 'B', 'b', 'C', 'c'};
        for (int i = 0; i < 6; ++i) symbols[i] = t[i];
        shot_speed = 3;
        fall_speed = 1;
        fire_wait = 0;
        stage = 1;
        for (int i = 0; i < kSymbolCount; ++i) place(i, 'Z', 10 + 10 * i, -700);  // far above
        objects[6].active = 1;
        objects[6].x = 34;
    }
    void place(int i, std::uint8_t ch, int x, int y) {
        Object& o = objects[i];
        o = Object{};
        o.active = 1;
        o.falling = 1;
        o.symbol = ch;
        o.x = static_cast<std::int16_t>(x);
        o.y = static_cast<std::int16_t>(y);
        o.width = 6;
        o.height = 53;
    }
};

TEST_F(DemoTest, GoesForTheLowestVisibleTargetOfTheStage) {
    place(0, 'A', 30, 100);
    place(1, 'a', 50, 200);  // small form of stage 1's target: lowest
    place(2, 'B', 40, 300);  // stage 2's target: lower still, but wrong now
    place(3, 'A', 20, -40);  // above the screen: not seen yet
    EXPECT_EQ(demo::choose_target(34), 1);
    stage = 2;
    EXPECT_EQ(demo::choose_target(34), 2);
}

TEST_F(DemoTest, LeavesATargetThatAShotInFlightWillHit) {
    place(0, 'A', 30, 100);
    place(1, 'a', 50, 200);
    Object& shot = objects[kFirstShot];
    shot = Object{};
    shot.active = 1;
    shot.x = 51;
    shot.y = 300;
    shot.width = 2;
    shot.height = 43;
    EXPECT_EQ(demo::choose_target(34), 0);
}

TEST_F(DemoTest, SeesWhatAShotWouldMeetFirst) {
    place(0, 'A', 40, 100);
    place(2, 'B', 40, 300);
    EXPECT_EQ(demo::first_hit(39), 2);  // the wrong symbol below is in the way
    EXPECT_EQ(demo::first_hit(20), -1);
    place(2, 'B', 48, 300);
    EXPECT_EQ(demo::first_hit(39), 0);
}

TEST_F(DemoTest, AimsOneColumnLeftOfTheSymbolWithinTheTrack) {
    place(0, 'A', 30, 100);
    place(1, 'A', 17, 100);
    place(2, 'A', 71, 100);
    place(3, 'A', 72, 100);
    EXPECT_EQ(demo::aim_column(0), 29);
    EXPECT_EQ(demo::aim_column(1), 16);
    EXPECT_EQ(demo::aim_column(2), 70);
    EXPECT_EQ(demo::aim_column(3), 70);
}

TEST_F(DemoTest, LetsGoATargetTooLowToReachInTime) {
    shot_speed = 4;
    fall_speed = 5;
    place(0, 'A', 70, 420);  // 36 columns away, it leaves the play area first
    place(1, 'A', 30, 150);
    EXPECT_EQ(demo::choose_target(34), 1);
}

// The demo player fires when its look-ahead says the shot meets the target, so the look-
// ahead must be the game's own rule: a shot fired now from column 34 (shot column 37) is
// followed through the game's frames, and the symbol it meets first must be the one the
// demo player foresaw.
TEST_F(DemoTest, ForeseesTheSymbolTheGamesShotMeetsFirst) {
    snd_none = 1;  // scoring without samples
    struct Placed {
        int record, x, y;
    };
    struct Case {
        const char* what;
        std::vector<Placed> symbols;
        int first;  // the record met first, -1 for none
    };
    const Case cases[] = {
        {"the shot in the column left of the symbol", {{0, 38, 100}}, 0},
        {"two columns left of it", {{0, 39, 100}}, -1},
        {"in the symbol's last column", {{0, 32, 100}}, 0},
        {"just right of it", {{0, 31, 100}}, -1},
        {"a symbol low in the play area", {{0, 37, 431}}, 0},
        {"a symbol met as it enters the shots' rows", {{0, 37, -205}}, 0},
        {"the lower of two in the shot's way", {{1, 36, 100}, {4, 37, 300}}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < kSymbolCount; ++i) place(i, 'Z', 10 + 10 * i, -700);
        for (const Placed& p : c.symbols) place(p.record, 'A', p.x, p.y);
        const int foreseen = demo::first_hit(34);
        EXPECT_EQ(foreseen, c.first);

        Object& shot = objects[kFirstShot];
        shot = Object{};
        shot.active = 1;
        shot.x = static_cast<std::int16_t>(shot_column(34));
        shot.y = kShotRow;
        shot.width = 2;
        shot.height = 43;
        int met = -1;
        while (met < 0 && shot.active) {
            update_frame();
            for (int i = 0; i < kSymbolCount && met < 0; ++i)
                if (objects[i].falling == 0) met = i;
        }
        EXPECT_EQ(met, foreseen);
    }
}

}  // namespace
}  // namespace shooter::testing
