#include "shooter/demo_player.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "common/demo_dice.h"
#include "common/demo_keys.h"
#include "common/demo_pause.h"
#include "platform/machine.h"
#include "shooter/play.h"
#include "shooter/playfield.h"
#include "shooter/playfield_geometry.h"

namespace shooter {

namespace demo {

namespace {

constexpr int kLookAhead = 200;  // frames; a shot lives at most 163

bool scores(std::uint8_t ch) {
    if (stage < 1 || stage > 3) return false;
    const int first = 2 * (stage - 1);
    return ch == symbols[first] || ch == symbols[first + 1];
}

struct Falling {
    int x, y, width;
    bool live;
};

// Moves the symbols and one shot frame by frame; the record the shot meets first.
int simulate(int shot_x, int shot_y, int delay_frames) {
    Falling f[kSymbolCount];
    for (int i = 0; i < kSymbolCount; ++i) {
        const Object& o = objects[i];
        f[i] = {o.x, o.y, o.width, o.active == 1 && o.falling == 1 && o.remove == 0};
        if (f[i].live) f[i].y += fall_speed * delay_frames;
    }
    for (int t = 0; t < kLookAhead; ++t) {
        shot_y -= shot_speed;
        if (shot_gone(shot_y)) return -1;
        for (int i = 0; i < kSymbolCount; ++i) {
            if (!f[i].live) continue;
            f[i].y += fall_speed;
            if (fallen_out(f[i].y, fall_speed)) {
                f[i].live = false;
                continue;
            }
            if (!within_shot_window(f[i].y)) continue;
            if (shot_meets_symbol(shot_x, shot_y, f[i].x, f[i].y, f[i].width)) return i;
        }
    }
    return -1;
}

}  // namespace

int first_hit(int launcher_x) {
    return simulate(shot_column(launcher_x), kShotRow, 0);
}

int aim_column(int i) {
    return std::clamp(objects[i].x - 1, kLauncherMinColumn, kLauncherMaxColumn);
}

int choose_target(int launcher_x) {
    bool claimed[kSymbolCount] = {};
    for (int j = kFirstShot; j <= kLastShot; ++j) {
        const Object& s = objects[j];
        if (!s.active || s.remove) continue;
        const int hit = simulate(s.x, s.y, 0);
        if (hit >= 0) claimed[hit] = true;
    }
    int best = -1;
    for (int i = 0; i < kSymbolCount; ++i) {
        const Object& o = objects[i];
        if (!o.active || !o.falling || o.remove || claimed[i] || !scores(o.symbol)) continue;
        if (o.y + o.height <= kPlayAreaTop) continue;  // not on the screen yet: nobody sees it
        // Frames to get there and to wait for the reload, then the shot must still meet it
        // in the rows where shots meet symbols.
        const int travel = std::abs(aim_column(i) - launcher_x) + fire_wait + 2;
        if (simulate(shot_column(aim_column(i)), kShotRow, travel) != i) continue;
        if (best < 0 || o.y > objects[best].y) best = i;
    }
    return best;
}

}  // namespace demo

namespace {

// Set-1 scan codes of the keys the player uses.
constexpr autoplay::Key kLeft{0x4B, true};  // grey arrows
constexpr autoplay::Key kRight{0x4D, true};
constexpr autoplay::Key kSpace{0x39};

constexpr int kCongratulationFrames = 180;  // looks at the word for 3 s, then goes on

// What the player has in hand and in mind; it belongs to one machine.
struct Player {
    autoplay::Hand hand;
    autoplay::Dice dice{0x2545F491u};
    int target = -1;
    int reaction = 0;  // frames before the player starts to act on a new target
    autoplay::Pause congratulations{kCongratulationFrames};

    void stop_moving() {
        hand.hold(kLeft, false);
        hand.hold(kRight, false);
    }
    void let_go() {
        stop_moving();
        hand.hold(kSpace, false);
    }
    bool in_game() const {
        return launcher_index == 6 && objects[6].active == 1 && hand.program_reads_keys();
    }
    void play();
    void after_congratulations();
};

Player the_player;  // the demo player of the machine that runs now

void Player::play() {
    Object& launcher = objects[launcher_index];
    const int x = launcher.x;
    if (hand.lift(kSpace)) return;  // a tap: down one frame, up the next
    const bool target_still_good = target >= 0 && objects[target].active &&
                                   objects[target].falling && demo::choose_target(x) == target;
    if (!target_still_good) {
        const int chosen = demo::choose_target(x);
        if (chosen != target) {
            target = chosen;
            reaction = 6 + dice.roll(14);
        }
    }
    if (target < 0) {
        stop_moving();
        return;
    }
    if (reaction > 0) {
        --reaction;
        return;
    }
    // The launcher goes one more column after a release is seen; stop one short.
    const int aim = demo::aim_column(target);
    hand.hold(kRight, aim - x > 1);
    hand.hold(kLeft, x - aim > 1);
    const int hit = demo::first_hit(x);
    if (fire_wait == 0 && hit >= 0 && objects[hit].falling &&
        (hit == target || (objects[hit].symbol == objects[target].symbol)))
        hand.hold(kSpace, true);
}

void Player::after_congratulations() {
    if (congratulations.ends_now()) hand.hold(kSpace, true);
}

}  // namespace

void autoplay_frame(pc::Machine& m, pc::Time) {
    Player& p = the_player;
    if (!p.hand.on(m)) {
        p = Player{};
        p.hand = autoplay::Hand(m);
    }
    if (p.in_game()) {
        p.congratulations.restart();
        p.play();
        return;
    }
    p.target = -1;
    if (launcher_index == -1 && objects[10].active == 1 && !p.congratulations.over()) {
        if (p.hand.lift(kSpace)) return;
        p.stop_moving();
        p.after_congratulations();
        return;
    }
    p.let_go();
}

}  // namespace shooter
