#include "crates/demo_player.h"

#include <cstdint>

#include "common/demo_dice.h"
#include "common/demo_keys.h"
#include "common/demo_pause.h"
#include "crates/frame.h"
#include "crates/rounds.h"
#include "platform/machine.h"

namespace crates {

namespace demo {

namespace {
// A press is made between these many steps before the drop position.
constexpr int kLatestSteps = 2;
constexpr int kEarliestSteps = 6;
}  // namespace

int slot_if_pressed(int x, int slots) {
    if (x <= arming_position(slots) || x > kLastDropLimit) return -1;
    const int first = drop_position(slots, 0);
    if (x <= first) return 0;
    const int s = (x - first + kSlotSpacing - 1) / kSlotSpacing;
    return s < slots ? s : -1;
}

bool in_press_window(int x, int s, int slots, int step) {
    const int ahead = drop_position(slots, s) - x;
    return ahead >= kLatestSteps * step && ahead <= kEarliestSteps * step &&
           slot_if_pressed(x, slots) == s;
}

}  // namespace demo

namespace {

constexpr autoplay::Key kSpace{0x39};
constexpr int kListenFrames = 150;  // the tune after a completed round, then Space
constexpr int kWrongOneIn = 5;      // crates dropped on a wrong board
constexpr int kMissOneIn = 8;       // passes let go by

struct Player {
    autoplay::Hand hand;
    autoplay::Dice dice;
    pc::Time last_frame = 0;
    long pass_seen = 0;  // lot.number of the pass planned for
    int target = -1;     // the slot it presses for in this pass, -1 none
    bool pressed = false;
    autoplay::Pause listening{kListenFrames};

    void press() { hand.hold(kSpace, true); }
    int right_slot() const {
        for (int s = 0; s < runda.slots; ++s)
            if (rodzaj_slotu(s) == lot.kind) return s;
        return -1;
    }
    void plan() {
        pass_seen = lot.number;
        pressed = false;
        const int right = right_slot();
        target = right;
        if (dice.roll(kWrongOneIn) == 0) {
            // Any board but the right one.
            const int wrong = dice.roll(runda.slots - (right >= 0 ? 1 : 0));
            target = right >= 0 && wrong >= right ? wrong + 1 : wrong;
        } else if (right >= 0 && ilprob > 1 && dice.roll(kMissOneIn) == 0) {
            target = -1;
        }
    }
    void play();
    void wait();
};

Player the_player;  // the demo player of the machine that runs now

void Player::play() {
    if (lot.number != pass_seen) plan();
    if (pressed || target < 0 || !lot.crate || lot.falling) return;
    if (!demo::in_press_window(lot.cx, target, runda.slots, krok)) return;
    press();
    pressed = true;
}

void Player::wait() {
    if (!listening.ends_now()) return;
    press();
    listening.restart();
}

}  // namespace

void autoplay_frame(pc::Machine& machine, pc::Time now) {
    Player& p = the_player;
    // A machine of its own: a new one, or one started again at the same place.
    if (!p.hand.on(machine) || now < p.last_frame) {
        p = Player{};
        p.hand = autoplay::Hand(machine);
        p.dice =
            autoplay::Dice(static_cast<std::uint32_t>(machine.config().boot_unix_seconds) | 1u);
    }
    p.last_frame = now;
    if (p.hand.lift(kSpace)) return;  // a tap: down one frame, up the next
    if (!p.hand.program_reads_keys()) return;
    if (stage == Stage::kPlay)
        p.play();
    else if (stage == Stage::kWaiting)
        p.wait();
    else
        p.listening.restart();
}

}  // namespace crates
