// When draw_frame copies each object: the first group at 40 % of the frame, the second at
// 70 %, the rest once the retrace has begun; and the congratulations' letters one a frame.
#include <gtest/gtest.h>

#include <vector>

#include "common/write_modes.h"
#include "common/zegar.h"
#include "platform/machine.h"
#include "shooter/screens.h"
#include "support/game_fixture.h"

namespace shooter::testing {
namespace {

// A 1 kHz tick that counts milliseconds as the timer service does and notes, at every
// tick, which of the watched screen bytes the game has changed so far.
struct Watch {
    static constexpr int kObjects = 4;
    int count = 3;  // objects watched
    std::uint16_t offsets[kObjects] = {};
    std::uint32_t before[kObjects] = {};
    int first_tick_seen[kObjects] = {-1, -1, -1, -1};  // licznik_ms when the change was seen
};
Watch watch;

std::uint32_t planes_now(std::uint16_t off) {
    std::uint32_t v = 0;
    for (int p = 0; p < 4; ++p)
        v |= static_cast<std::uint32_t>(pc::machine().vga().plane_byte(p, off)) << (8 * p);
    return v;
}

void watching_tick() {
    pc::outportb(0x20, 0x20);
    licznik_ms = static_cast<std::uint16_t>(licznik_ms + 1);
    for (int i = 0; i < watch.count; ++i)
        if (watch.first_tick_seen[i] < 0 && planes_now(watch.offsets[i]) != watch.before[i])
            watch.first_tick_seen[i] = licznik_ms;
}

class FrameTimingTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        load_game_files();
        render_sprites();
        inicjuj_zegar_tryb(0);
    }
    void TearDown() override {
        przywroc_zegar();
        GameTest::TearDown();
    }
    bool in_retrace() { return (pc::inportb(0x3DA) & 0x08) != 0; }
    // Right after a retrace has begun, as draw_frame leaves it.
    void to_frame_start() {
        while (in_retrace()) pc::idle();
        while (!in_retrace()) pc::idle();
        licznik_ms = 0;
    }
    // Symbols at `rows`, side by side, each watched at a byte of its middle.
    void place_watched(const std::vector<int>& rows) {
        watch.count = static_cast<int>(rows.size());
        for (int i = 0; i < watch.count; ++i) {
            Object& o = objects[i];
            o = Object{};
            o.active = o.dirty = 1;
            o.x = static_cast<std::int16_t>(20 + 10 * i);
            o.y = static_cast<std::int16_t>(rows[i]);
            o.width = 6;
            o.height = 53;
            o.sprite = spr_good;
            o.clip_top = 26;
            o.clip_bottom = 434;
            watch.offsets[i] = static_cast<std::uint16_t>((rows[i] + 10) * 80 + o.x + 2);
            set_planes(watch.offsets[i], 0x0F0F0F0Fu);  // not a colour of the hit sprite's middle
            watch.before[i] = planes_at(watch.offsets[i]);
            watch.first_tick_seen[i] = -1;
        }
    }
};

TEST_F(FrameTimingTest, ObjectsAreCopiedAfterTheBeamHasPassedThem) {
    frame_ms = 16;
    place_watched({50, 200, 400});  // groups: y < 120, y < 250, the rest
    to_frame_start();
    pc::setvect(8, &watching_tick);
    draw_frame();
    // 7 ms = 43 % of 16 (6 ms = 37 %): copied after the tick that made it 7, seen at 8.
    EXPECT_EQ(watch.first_tick_seen[0], 8);
    // 12 ms = 75 % (11 ms = 68 %).
    EXPECT_EQ(watch.first_tick_seen[1], 13);
    // The third only at the retrace, where draw_frame sets the count to 0.
    EXPECT_EQ(watch.first_tick_seen[2], -1);
    EXPECT_NE(planes_at(watch.offsets[2]), watch.before[2]);
    EXPECT_EQ(licznik_ms, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(objects[i].dirty, 0);
}

// The rows that divide the groups: 119 goes with the first group and 120 with the second;
// 249 with the second and 250 waits for the retrace.
TEST_F(FrameTimingTest, TheGroupsEndAtRows120And250) {
    frame_ms = 16;
    place_watched({119, 120, 249, 250});
    to_frame_start();
    pc::setvect(8, &watching_tick);
    draw_frame();
    EXPECT_EQ(watch.first_tick_seen[0], 8);   // at 40 %
    EXPECT_EQ(watch.first_tick_seen[1], 13);  // at 70 %
    EXPECT_EQ(watch.first_tick_seen[2], 13);
    EXPECT_EQ(watch.first_tick_seen[3], -1);  // at the retrace
    EXPECT_NE(planes_at(watch.offsets[3]), watch.before[3]);
}

// Presses a key at one frame and releases it two frames later.
class LateKey : public pc::HostHooks {
  public:
    LateKey(pc::Machine& m, int frame) : m_(m), at_(frame) { m_.set_host(this); }
    ~LateKey() override { m_.set_host(nullptr); }
    void frame(pc::Time now) override {
        ++frames_;
        if (frames_ == at_) {
            m_.keyboard().key_down(0x39, false);
            pressed_at = now;
        }
        if (frames_ == at_ + 2) m_.keyboard().key_up(0x39, false);
    }
    pc::Time pressed_at = -1;

  private:
    pc::Machine& m_;
    int at_;
    int frames_ = 0;
};

TEST_F(FrameTimingTest, TheCongratulationsWaitForAKeyPressedAfterTheLastLetter) {
    measure_frame();
    tap(0x1E);  // typed before: thrown away
    ASSERT_TRUE(pc::bios_key_ready());
    const std::size_t mark = log_mark();
    LateKey late(m(), 40);
    congratulations();
    EXPECT_GE(late.pressed_at, 0);
    EXPECT_GT(m().now(), late.pressed_at);
    EXPECT_FALSE(pc::bios_key_ready());
    EXPECT_EQ(log_lines("speaker on 500", mark).size(), 11u);
    EXPECT_EQ(launcher_index, -1);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(objects[i].x, 13 + 6 * i);
        EXPECT_EQ(objects[i].y, 200);
        EXPECT_EQ(objects[i].symbol, static_cast<std::uint8_t>(kCongratulations[i]));
    }
}

}  // namespace
}  // namespace shooter::testing
