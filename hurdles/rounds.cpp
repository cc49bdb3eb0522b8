// A round of the ten-round game: the fences and both jumpers run in from the right, the
// upper jumper demonstrates the pattern with a jump and a sound on every accent, the
// child repeats it on the lower track with Space, and everything runs out to the left.
// One step a display frame; all copies of a frame are made right after the retrace.
#include "hurdles/rounds.h"

#include "common/klaw.h"
#include "hurdles/options.h"
#include "hurdles/playfm.h"
#include "hurdles/sample_set.h"
#include "hurdles/screen.h"
#include "hurdles/track_geometry.h"
#include "platform/pc.h"

namespace hurdles {

std::int16_t plotpoz[8] = {};
std::int16_t ludpoz = 0;
std::int16_t ludpozg = 0;
std::int16_t ludpozd = 0;
std::int16_t lastpoz = 0;
std::int16_t torpoz = 0;

namespace {

constexpr unsigned kJumpTone = 880;

void step_stripe() {
    if (--torpoz == -1) torpoz = 3;
}

// The jumper, its fences and the stripe of one track during the run-in or run-out.
void draw_track(int x, int y, std::int16_t shown, int count) {
    skoczek(x, y, kRunLeft);
    if (shown == 1)
        for (int k = 0; k < count; ++k) skoczek(plotpoz[k], y, kFence);
    tor(y, torpoz);
}

// The moving jumper of a run: its position, ground row and the flags of its jump.
struct Runner {
    std::int16_t& x;
    int ground;
    int y;
    bool jumping = false;
    bool lift = false;
    bool land = false;
    int blip = 0;
    int pose = kStand1;

    Runner(std::int16_t& position, int ground_row)
        : x(position), ground(ground_row), y(ground_row) {}

    void take_off() {
        psound(kJumpTone);
        blip = 2;
        lift = true;
        jumping = true;
    }
    // Landing, the jump sound's end, the frame, and one step forward by the tempo.
    void step() {
        if (jumping && at_landing(x)) {
            land = true;
            jumping = false;
        }
        if (blip > 0 && --blip == 0) xnosound();
        wait_vr();
        if (lift || land) {
            lift = land = false;
            skoczek(x - 1, y, kBlank);
            y = 2 * ground - kJumpHeight - y;  // between the ground and the air row
        }
        x = static_cast<std::int16_t>(x + tempo);
        skoczek(x, y, jumping ? kInTheAir : kRunRight);
    }
    // The jumper waiting on the other track shifts from foot to foot.
    void shift_feet(int other_x, int other_y) {
        if (x % 8 == 0) {
            pose = 5 - pose;
            skoczek(other_x, other_y, pose);
        }
    }
    bool finished() const {
        return static_cast<std::uint16_t>(x) >= static_cast<std::uint16_t>(lastpoz);
    }
};

void both_stand() {
    wait_vr();
    skoczek(ludpozg, kUpperGround, kStand1);
    skoczek(ludpozd, kLowerGround, kStand1);
}

}  // namespace

void wait_vr() {
    wait_vga();
}

void losowanie(int count, int nowy) {
    if (nowy != 0) losuj_wzor(count);
    ludpoz = 292;
    int k = 0;
    for (int s = 0; s < 10; ++s)
        if (pozycje[s] == 1) plotpoz[k++] = static_cast<std::int16_t>(310 + kSlotUnits * s);
    lastpoz = static_cast<std::int16_t>(kSlotUnits * (pozmax[count] - 1) + 56);
}

void wjazd(int count) {
    while (ludpoz > kReadyPosition) {
        ludpoz = static_cast<std::int16_t>(ludpoz - 2);
        for (int k = 0; k < count; ++k) plotpoz[k] = static_cast<std::int16_t>(plotpoz[k] - 2);
        step_stripe();
        wait_vr();
        draw_track(ludpoz, kUpperGround, jestg, count);
        draw_track(ludpoz, kLowerGround, jestd, count);
    }
    wait_vr();
    skoczek(kReadyPosition, kLowerGround, kStand1);
    ludpozg = ludpozd = kReadyPosition;
}

void ruch_g() {
    Runner r(ludpozg, kUpperGround);
    do {
        if (at_jump_point(ludpozg) && pozycje[slot_at(ludpozg)] == 1) r.take_off();
        r.step();
        r.shift_feet(ludpozd, kLowerGround);
    } while (!r.finished());
    both_stand();
}

int ruch_d() {
    Runner r(ludpozd, kLowerGround);
    int result = 1;
    init_klaw();
    esc = 0;
    spacja = 0;
    while (spacja == 0 && esc == 0) pc::idle();
    for (;;) {
        if (esc != 0) {
            result = -1;
            break;
        }
        if (at_jump_point(ludpozd)) {
            const bool accent = pozycje[slot_at(ludpozd)] == 1;
            if (accent && spacja != 0) {
                r.take_off();
            } else if (accent || spacja != 0) {
                result = 0;  // a fence not jumped, or a jump where there is none
                break;
            }
            spacja = 0;
        }
        r.step();
        r.shift_feet(ludpozg, kUpperGround);
        if (r.finished()) break;
    }
    both_stand();
    restore_klaw();
    xnosound();
    return result;
}

void wyjazd(int count) {
    while (ludpozg != 0) {
        ludpozg = static_cast<std::int16_t>(ludpozg - 2);
        ludpozd = static_cast<std::int16_t>(ludpozd - 2);
        for (int k = 0; k < count; ++k) plotpoz[k] = static_cast<std::int16_t>(plotpoz[k] - 2);
        step_stripe();
        wait_vr();
        draw_track(ludpozg, kUpperGround, jestg, count);
        draw_track(ludpozd, kLowerGround, jestd, count);
    }
}

}  // namespace hurdles
