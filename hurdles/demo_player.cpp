#include "hurdles/demo_player.h"

#include <cstdint>

#include "common/demo_dice.h"
#include "common/demo_keys.h"
#include "common/demo_pause.h"
#include "hurdles/frame.h"
#include "hurdles/options.h"
#include "hurdles/rounds.h"
#include "hurdles/track_geometry.h"
#include "platform/machine.h"

namespace hurdles {

namespace demo {

namespace {
// The press is made this many units before the point at the latest, so that the keyboard
// interrupt has long arrived when the jumper gets there.
constexpr int kMargin = 4;
constexpr int kEarliest = 14;  // and at most this many units before it
// The multiple of kSlotUnits before the take-off point: a press made after an approaching
// fence has passed it is taken as that fence's jump.
constexpr int kFenceWindowOpens = kTakeOffPoint + kSlotUnits - kTakeOffPoint % kSlotUnits;
}  // namespace

int next_jump_point(int x) {
    if (x <= kFirstJumpPoint) return kFirstJumpPoint;
    const int past = (x - kFirstJumpPoint) % kSlotUnits;
    return past == 0 ? x : x + kSlotUnits - past;
}

bool in_press_window(int x, int point, int tempo) {
    const int ahead = point - x;
    return ahead >= kMargin + tempo && ahead <= kEarliest;
}

int next_fence() {
    for (int i = 0; i < ilep; ++i)
        if (ptytab[i] > kTakeOffPoint) return i;
    return -1;
}

bool in_fence_window(int p, int tempo) {
    // Between the multiple of 24 before the take-off point and the take-off point.
    const int ahead = p - kTakeOffPoint;
    return ahead >= kMargin + tempo && ahead <= kEarliest && p < kFenceWindowOpens;
}

}  // namespace demo

namespace {

constexpr autoplay::Key kSpace{0x39};
constexpr int kRewardFrames = 240;  // watches the reward for 4 s, then goes on
constexpr int kStartReaction = 40;  // frames before the start press
constexpr int kMistakeOneIn = 5;    // attempts with a deliberate mistake

struct Player {
    autoplay::Hand hand;
    autoplay::Dice dice;
    bool started = false;  // the start press of this run was made
    int waited = 0;        // frames the run has waited for the start press
    int pressed_for = -1;  // the jump point / fence index pressed for last
    autoplay::Pause reward_pause{kRewardFrames};
    demo::Plan plan;

    void press() { hand.hold(kSpace, true); }
    void new_attempt() {
        started = false;
        waited = 0;
        pressed_for = -1;
        plan = {};
    }
    void make_plan(int count) {
        plan = {};
        if (dice.roll(kMistakeOneIn) != 0) return;
        const int slots = pozmax[count];
        const int s = 1 + dice.roll(slots - 1);
        if (pozycje[s] == 1)
            plan.skip_slot = s;
        else
            plan.extra_slot = s;
    }
    void rounds();
    void continuous();
    void reward();
};

Player the_player;  // the demo player of the machine that runs now

int accent_count() {
    int n = 0;
    for (std::int16_t p : pozycje) n += p;
    return n;
}

void Player::rounds() {
    if (!started) {
        if (++waited < kStartReaction) return;
        make_plan(accent_count());
        press();
        started = true;
        pressed_for = jump_point(0);  // the start press is the jump at slot 0
        return;
    }
    const int point = demo::next_jump_point(ludpozd);
    if (point == pressed_for || !demo::in_press_window(ludpozd, point, tempo)) return;
    const int s = slot_at(point);
    if (s >= pozmax[accent_count()]) return;
    const bool accent = pozycje[s] == 1;
    if ((accent && s != plan.skip_slot) || s == plan.extra_slot) {
        press();
        pressed_for = point;
    }
}

void Player::continuous() {
    if (!started) {
        started = true;
        plan = {};
        if (dice.roll(kMistakeOneIn) == 0) plan.skip_fence = dice.roll(ilep);
    }
    const int i = demo::next_fence();
    if (i < 0 || i == pressed_for || !demo::in_fence_window(ptytab[i], tempo)) return;
    pressed_for = i;
    if (i != plan.skip_fence) press();
}

void Player::reward() {
    if (reward_pause.ends_now()) press();
}

}  // namespace

void autoplay_frame(pc::Machine& m, pc::Time) {
    Player& p = the_player;
    if (!p.hand.on(m)) {
        p = Player{};
        p.hand = autoplay::Hand(m);
        p.dice = autoplay::Dice(static_cast<std::uint32_t>(m.config().boot_unix_seconds) | 1u);
    }
    if (p.hand.lift(kSpace)) return;  // a tap: down one frame, up the next
    if (stage == Stage::kReward) {
        p.reward();
        return;
    }
    p.reward_pause.restart();
    const bool playing =
        (stage == Stage::kRounds || stage == Stage::kContinuous) && p.hand.program_reads_keys();
    if (!playing) {
        p.new_attempt();
        return;
    }
    if (stage == Stage::kRounds)
        p.rounds();
    else
        p.continuous();
}

}  // namespace hurdles
