// The rules of one game: placing symbols, scoring hits and escapes, moving, firing.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "common/write_modes.h"
#include "common/zegar.h"
#include "platform/machine.h"
#include "shooter/keyboard.h"
#include "support/game_fixture.h"

namespace shooter::testing {
namespace {

// Gives every test a known symbol table in place of a random one. Entries 0 to 5 are the capital
// and small targets of stages 1, 2 and 3 in that order, so entry d below 6 belongs to stage d / 2
// + 1. The later entries are distractors.
class PlayTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        snd_none = 1;  // scoring without samples
        letters_mode = 1;
        tempo_key = '1';
        const std::uint8_t t[6] = {'A', 'a', 'B', 'b', 'C', 'c'};
        for (int i = 0; i < 6; ++i) symbols[i] = t[i];
        for (int i = 6; i < kSymbolEntries; ++i) symbols[i] = static_cast<std::uint8_t>('D' + i);
        // Offsets 100 apart give each entry a sprite value of its own, so comparing a sprite tells
        // which entry was drawn.
        for (int i = 0; i < kSymbolEntries; ++i)
            symbol_sprites[i] = static_cast<std::uint16_t>(38400 + 100 * i);
    }
    // Sheet and marks in place, copies set up as draw_frame leaves them.
    void with_sprites() {
        // The sheet is rendered from the loaded bitmaps, so the files come first. Write mode 1
        // makes the VGA copy its latches, and mask 0x0F lets the copy reach all four planes.
        load_game_files();
        render_sprites();
        set_write_mode(1);
        set_map_mask(0x0F);
    }
    // Scales a draw of 0 to 32767 into 0 to n - 1: a draw of 16384 with n = 55 gives 27.
    int r(int n) {
        return static_cast<int>(static_cast<std::uint32_t>(pc::rand()) *
                                static_cast<std::uint32_t>(n) / 32768u);
    }
};

// Repeats the draws that respawn_symbol is expected to make, then seeds again and compares. A
// reordered, added or dropped draw inside respawn_symbol shifts the later values and fails here.
TEST_F(PlayTest, RespawnDrawsItsRandomNumbersInOrder) {
    struct Case {
        std::uint16_t tempo;
        std::uint16_t letters;
        int threshold;
    };
    // The threshold is the percentage of respawns that pick straight from the six targets. With
    // letters it falls as the tempo rises; the case without letters uses 40 even at tempo '1'.
    for (const Case c : {Case{'1', 1, 70}, Case{'2', 1, 55}, Case{'3', 1, 40}, Case{'1', 0, 40}}) {
        tempo_key = c.tempo;
        letters_mode = c.letters;
        for (unsigned seed = 1; seed < 40; ++seed) {
            pc::srand(seed);
            const int x = r(55) + 17;
            const int dy = r(50) + 100;
            // A draw at or above the threshold picks from all 30 entries, which still include the
            // six targets. With threshold 70 a target therefore comes up in about 70 + 30 * 6 / 30
            // = 76 of 100 respawns.
            const int d = r(100) < c.threshold ? r(6) : r(30);
            pc::srand(seed);
            // From -300 the new row lies between -449 and -400, clear of both limits, so the plain
            // subtraction can be checked without clamping.
            spawn_y = -300;
            respawn_symbol(3);
            const Object& o = objects[3];
            EXPECT_EQ(o.x, x);
            EXPECT_EQ(o.y, -300 - dy);
            // The new row becomes the start for the next symbol, which is how successive symbols
            // are spaced 100 to 149 rows apart.
            EXPECT_EQ(spawn_y, o.y);
            EXPECT_EQ(o.symbol, symbols[d]);
            EXPECT_EQ(o.sprite, symbol_sprites[d]);
            EXPECT_EQ(o.active, 1);
            EXPECT_EQ(o.dirty, 1);
            EXPECT_EQ(o.falling, 1);
            EXPECT_EQ(o.width, 6);
            EXPECT_EQ(o.height, 53);
        }
    }
}

TEST_F(PlayTest, RespawnKeepsNewSymbolsBetween950And50RowsAboveTheScreen) {
    struct Case {
        std::int16_t spawn;
        int low, high;  // the new row lies in low..high
    };
    // Each respawn goes 100 to 149 rows up and is then clamped. From 60 that is -40 to -89, cut to
    // -50 at the near end; from -840 it is -940 to -989, cut to -950 at the far end. From 100 and
    // -900 each possible row lies outside the limits, so one value remains.
    const Case cases[] = {{100, -50, -50},    {0, -149, -100},    {60, -89, -50},
                          {-900, -950, -950}, {-840, -950, -940}, {-300, -449, -400}};
    for (const Case& c : cases)
        for (unsigned seed = 1; seed < 30; ++seed) {
            pc::srand(seed);
            spawn_y = c.spawn;
            respawn_symbol(0);
            EXPECT_GE(objects[0].y, c.low) << c.spawn;
            EXPECT_LE(objects[0].y, c.high) << c.spawn;
            EXPECT_GE(objects[0].x, 17);
            EXPECT_LE(objects[0].x, 71);
        }
}

TEST_F(PlayTest, HitsAndEscapesAreScoredByStage) {
    struct Case {
        const char* what;
        bool escape;
        std::uint16_t hard_level, stage_now, hits_before;
        std::uint8_t ch;
        int good;
        std::uint16_t hits_after;
    };
    // A hit scores only for the capital or small target of the current stage; anything else shot
    // costs one hit, but the count stops at 0. An escape costs a hit only when hard is set and the
    // symbol was a target of this stage, so 'A' falling out in stage 2 changes nothing.
    const Case cases[] = {
        {"capital target", false, 0, 1, 0, 'A', 1, 1},
        {"small target", false, 0, 1, 3, 'a', 1, 4},
        {"another stage's target", false, 0, 1, 3, 'B', 0, 2},
        {"wrong with no hits", false, 0, 1, 0, 'b', 0, 0},
        {"eighth hit", false, 0, 2, 7, 'b', 1, 8},
        {"stage 3", false, 1, 3, 5, 'C', 1, 6},
        {"distractor", false, 0, 3, 5, 'Z', 0, 4},
        {"escape, easy", true, 0, 1, 3, 'A', 0, 3},
        {"escape, hard", true, 1, 1, 3, 'a', 0, 2},
        {"escape, hard, no hits", true, 1, 1, 0, 'A', 0, 0},
        {"escape of a wrong symbol, hard", true, 1, 2, 3, 'A', 0, 3},
    };
    // Scoring also draws the progress marks, so the sheet has to be in place before the first
    // judge call.
    with_sprites();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hard = c.hard_level;
        stage = c.stage_now;
        hits = c.hits_before;
        if (c.escape)
            judge_escape(c.ch);
        else
            EXPECT_EQ(judge_hit(c.ch), c.good);
        EXPECT_EQ(hits, c.hits_after);
    }
}

TEST_F(PlayTest, AWrongHitClearsTheHighestMark) {
    with_sprites();
    stage = 2;
    hits = 0;
    // 'B' is a target of stage 2, so three hits fill places 1 to 3 in that stage's column.
    for (int i = 0; i < 3; ++i) judge_hit('B');
    EXPECT_EQ(hits, 3);
    const auto file = mapy_file();
    const Bitmap mark = decode_bitmap(file, kBitmapOffsets[7]);
    const Bitmap empty = decode_bitmap(file, kBitmapOffsets[10]);
    // Compares the screen with a bitmap at one place of stage 2's column, which starts at pixel
    // 48. Places count upwards from the bottom, 38 rows apart: place 1 is at row 332, place 3 at
    // 256.
    auto shows = [&](int place, const Bitmap& b) {
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 24; ++x)
                if (pixel(48 + x, 370 - 38 * place + y) != b.at(x, y)) return false;
        return true;
    };
    EXPECT_TRUE(shows(3, mark));
    // 'c' belongs to stage 3 and so counts as wrong here. Only the mark of the hit that was lost
    // may change: place 3 is emptied and place 2 stays.
    judge_hit('c');
    EXPECT_EQ(hits, 2);
    EXPECT_TRUE(shows(3, empty));
    EXPECT_TRUE(shows(2, mark));
}

TEST_F(PlayTest, LetterDistractorsDifferFromEachOtherAndTheTargets) {
    for (unsigned seed = 1; seed < 30; ++seed) {
        pc::srand(seed);
        fill_symbols('Q', 'q', 0x8F, 0x86, 'Z', 'z');
        // A set drops duplicates, so 30 members mean that all entries differ, the six targets
        // included.
        std::set<std::uint8_t> seen(symbols, symbols + kSymbolEntries);
        EXPECT_EQ(seen.size(), 30u);
        for (int i = 6; i < kSymbolEntries; ++i) {
            EXPECT_NE(symbols[i], 'Q');
            // V and X are not among the targets given, yet they must not turn up as distractors
            // either.
            EXPECT_NE(symbols[i], 'V');
            EXPECT_NE(symbols[i], 'X');
        }
    }
    letters_mode = 0;
    pc::srand(5);
    fill_symbols('1', '1', '2', '2', '3', '3');
    // Only the range is checked for digits: 24 distractors cannot all differ when there are ten
    // digits.
    for (int i = 6; i < kSymbolEntries; ++i) EXPECT_TRUE(symbols[i] >= '0' && symbols[i] <= '9');
}

// Puts the game in the state update_frame works on, at the start of stage 1, without running
// play_game. Tests then press keys by setting the flags and place objects by hand between frames.
class FrameStepTest : public PlayTest {
  protected:
    void SetUp() override {
        PlayTest::SetUp();
        with_sprites();
        // A fixed seed keeps the random draws that follow the same on every run.
        pc::srand(3);
        reset_objects();
        // The rows worked out in the tests rest on tempo '1': symbols fall 1 row a frame, shots
        // rise 3, and the reload is 30 frames.
        const Tempo t = tempo_of('1');
        shot_speed = t.shot_speed;
        fall_speed = t.fall_speed;
        fire_reload = t.fire_reload;
        fire_wait = 0;
        stage = 1;
        hits = 0;
        for (volatile std::uint8_t* flag :
             {&key_left, &key_right, &key_space, &key_enter, &key_esc})
            *flag = 0;
        // Symbols far above the screen, out of the way.
        for (int i = 0; i < kSymbolCount; ++i) objects[i].y = -900;
    }
    // Adds up the active fields, which works because a live object holds exactly 1 there.
    int shots_in_flight() {
        int n = 0;
        for (int j = kFirstShot; j <= kLastShot; ++j) n += objects[j].active;
        return n;
    }
};

// With fire_wait at 0 the first frame fires at once. The reload of 30 then has to run out before
// the next shot, which gives a period of 31 frames.
TEST_F(FrameStepTest, HoldingSpaceFiresEveryReloadPlusOneFrames) {
    key_space = 1;
    std::vector<int> fired;
    for (int frame = 0; frame < 100; ++frame) {
        const int before = shots_in_flight();
        update_frame();
        if (shots_in_flight() > before) fired.push_back(frame);
    }
    EXPECT_EQ(fired, (std::vector<int>{0, 31, 62, 93}));
    const Object& shot = objects[kFirstShot];
    // A shot of width 2 placed 3 columns in sits in the middle of the launcher's 8.
    EXPECT_EQ(shot.x, objects[6].x + 3);
    EXPECT_EQ(shot.width, 2);
    EXPECT_EQ(shot.height, 43);
    EXPECT_EQ(shot.sprite, spr_shot);
}

TEST_F(FrameStepTest, TheLauncherStaysBetweenColumns16And70) {
    EXPECT_EQ(objects[6].x, 34);
    key_left = 1;
    // The way left is 18 columns and the way back 54, so at one column a frame both loops run past
    // the bound and show that the launcher stops there.
    for (int i = 0; i < 30; ++i) update_frame();
    EXPECT_EQ(objects[6].x, 16);
    key_left = 0;
    key_right = 1;
    for (int i = 0; i < 60; ++i) update_frame();
    EXPECT_EQ(objects[6].x, 70);
}

TEST_F(FrameStepTest, AShotMeetingASymbolShowsTheHitSpriteFor14Frames) {
    Object& o = objects[2];
    o.x = 30;
    o.y = 200;
    o.symbol = 'a';
    Object& s = objects[kFirstShot];
    // Clears whatever the slot held, so that only the fields set below describe the shot.
    s = Object{};
    s.active = 1;
    s.x = 29;  // x - 1: the leftmost column that meets it
    s.y = 253;
    s.width = 2;
    s.height = 43;
    s.sprite = spr_shot;
    update_frame();  // shot at 250, symbol at 201: 250 < 251
    EXPECT_EQ(o.falling, 0);
    EXPECT_EQ(o.sprite, spr_good);
    EXPECT_EQ(o.countdown, 14);
    EXPECT_EQ(hits, 1);
    // update_frame only marks the shot for removal and gives it the blank sprite. It is
    // blit_object that later clears active and remove.
    EXPECT_EQ(s.remove, 1);
    EXPECT_EQ(s.sprite, spr_blank);
    // The countdown goes from 14 to 1 in these 13 frames, so the symbol must still be there; the
    // next frame brings it to 0.
    for (int i = 0; i < 13; ++i) update_frame();
    EXPECT_EQ(o.remove, 0);
    EXPECT_EQ(o.y, 201);  // a hit symbol stands still
    update_frame();
    EXPECT_EQ(o.sprite, spr_blank);
    EXPECT_EQ(o.remove, 1);
}

TEST_F(FrameStepTest, AShotBesideTheSymbolPassesIt) {
    Object& o = objects[2];
    o.x = 30;
    o.y = 200;
    // One column outside the window on each side: 28 is x - 2, and 36 is x + width. The symbol
    // moves on to 201 and then 202 while the shot is put back to 250 after its move, so the rows
    // would allow a hit both times.
    for (const int shot_x : {28, 36}) {
        Object& s = objects[kFirstShot];
        s = Object{};
        s.active = 1;
        s.x = static_cast<std::int16_t>(shot_x);
        s.y = 253;
        s.width = 2;
        s.height = 43;
        update_frame();
        EXPECT_EQ(o.falling, 1) << shot_x;
        EXPECT_EQ(s.remove, 0) << shot_x;
    }
}

// Where a shot and a falling symbol meet: the symbol, after its move, lies within rows
// -50 to 433; the shot, after its move, starts above the symbol's row + 50; its column lies
// from x - 1 to x + width - 1. Outside any bound the symbol falls on and the shot flies on.
TEST_F(FrameStepTest, AShotMeetsASymbolOnlyWithinTheCollisionWindow) {
    struct Case {
        const char* what;
        int symbol_y;  // after this frame's move (fall_speed 1)
        int shot_y;    // after this frame's move (shot_speed 3)
        int shot_x;
        bool hit;
    };
    // Cases come in pairs on either side of a bound. Only the shot's top row is compared, and it
    // has no upper limit: a shot at -30 still hits a symbol at 300, because -30 is less than 350.
    const Case cases[] = {
        {"symbol at row 433: the last row tested", 433, 440, 30, true},
        {"symbol at row 434: below the window", 434, 440, 30, false},
        {"symbol at row -50: the first row tested", -50, -20, 30, true},
        {"symbol at row -51: above the window", -51, -20, 30, false},
        {"shot at the symbol's row + 49", 200, 249, 30, true},
        {"shot at the symbol's row + 50", 200, 250, 30, false},
        {"shot far above the symbol", 300, -30, 30, true},
        {"shot one column left of the symbol", 200, 230, 29, true},
        {"shot two columns left", 200, 230, 28, false},
        {"shot in the symbol's last column", 200, 230, 35, true},
        {"shot just right of the symbol", 200, 230, 36, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < kSymbolCount; ++i) objects[i].y = -900;
        hits = 0;
        // A hit in the previous case stopped this symbol and changed its sprite, so its state is
        // set again for each case.
        Object& o = objects[2];
        o.active = 1;
        o.falling = 1;
        o.x = 30;
        o.width = 6;
        o.height = 53;
        o.symbol = 'A';
        o.sprite = symbol_sprites[0];
        // Starts one step before the wanted rows, because update_frame moves first and tests
        // afterwards: 433 starts at 432, and a shot meant for 440 starts at 443.
        o.y = static_cast<std::int16_t>(c.symbol_y - 1);
        Object& s = objects[kFirstShot];
        s = Object{};
        s.active = 1;
        s.x = static_cast<std::int16_t>(c.shot_x);
        s.y = static_cast<std::int16_t>(c.shot_y + 3);
        s.width = 2;
        s.height = 43;
        s.sprite = spr_shot;
        update_frame();
        // Confirms the moves before judging the hit; with other speeds the case would test
        // different rows from those it names.
        ASSERT_EQ(o.y, c.symbol_y);
        ASSERT_EQ(s.y, c.shot_y);
        EXPECT_EQ(o.falling, c.hit ? 0 : 1);
        EXPECT_EQ(o.sprite, c.hit ? spr_good : symbol_sprites[0]);
        EXPECT_EQ(hits, c.hit ? 1 : 0);
        EXPECT_EQ(s.remove, c.hit ? 1 : 0);
    }
}

// At every retrace of a game: notes which stage colours the target box shows, then
// declares the stage won (eight hits), so that the game runs through its three stages.
class StageWinner : public pc::HostHooks {
  public:
    explicit StageWinner(pc::Machine& m) : m_(m) { m_.set_host(this); }
    // Detaches the hook, so the machine does not keep a pointer to an object that is gone.
    ~StageWinner() override { m_.set_host(nullptr); }
    void frame(pc::Time) override {
        // The stage is used as an index into box, so retraces outside stages 1 to 3 are left out.
        if (stage < 1 || stage > 3) return;
        std::array<int, 16> counts{};
        for (int y = 394; y <= 451; ++y)
            for (int x = 14; x <= 108; ++x) ++counts[m_.vga().pixel(x, y)];
        box[stage - 1] = counts;  // the last look of each stage: its text written whole
        // Set after the look is stored, so each stage is recorded at least once before it can end.
        hits = 8;
    }
    std::array<std::array<int, 16>, 3> box{};

  private:
    pc::Machine& m_;
};

// The target of each stage is written in its stage's colour, 10, 9 and 12 (the colours of
// the stage's symbol frames), and the previous stage's target is gone.
TEST_F(PlayTest, EachStageWritesItsTargetInItsOwnColour) {
    load_game_files();
    draw_playfield();
    targets[0] = 'K';
    targets[1] = 'M';
    targets[2] = 'W';
    hard = 0;
    // None of the three colours may be in the box beforehand, or the counts taken during play
    // would prove nothing.
    for (int y = 394; y <= 451; ++y)
        for (int x = 14; x <= 108; ++x)
            for (const int c : {10, 9, 12}) ASSERT_NE(pixel(x, y), c) << x << "," << y;
    // measure_frame counts milliseconds, so the timer has to run first. The winner is attached
    // after the measurement and sees only the retraces of the game.
    inicjuj_zegar_tryb(0);
    measure_frame();
    StageWinner winner(m());
    EXPECT_EQ(play_game(), 1);
    przywroc_zegar();
    constexpr int kColours[3] = {10, 9, 12};
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE("stage " + std::to_string(s + 1));
        for (int other = 0; other < 3; ++other) {
            if (other == s)
                EXPECT_GT(winner.box[s][kColours[other]], 20);
            else
                EXPECT_EQ(winner.box[s][kColours[other]], 0) << "colour " << kColours[other];
        }
    }
}

TEST_F(FrameStepTest, ATargetFallingOutIsReplacedAndCostsAHitOnlyWhenHard) {
    for (const std::uint16_t level : {0, 1}) {
        hard = level;
        hits = 4;
        Object& o = objects[1];
        // The first frame ends on 461, which is still allowed; the second reaches 462, beyond the
        // limit, and the symbol is respawned at a negative row.
        o.y = 460;
        o.falling = 1;
        o.symbol = 'A';
        update_frame();  // 461 is not beyond 1 + 460 yet
        EXPECT_EQ(o.y, 461);
        update_frame();
        EXPECT_LT(o.y, 0);
        EXPECT_EQ(hits, level ? 3 : 4);
    }
}

}  // namespace
}  // namespace shooter::testing
