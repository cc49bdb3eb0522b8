// The demo player of --autoplay: plays hurdles through the emulated keyboard as a child
// would. At every display frame it looks at the game (the stage, the child's jumper and
// the pattern, the approaching fences of the continuous run) and presses Space: the start
// press, then once before every jump point that carries a fence, a few frames early as a
// person would. Now and then (drawn from the seed) it makes a deliberate mistake, a press
// at an empty slot or a missing one, so that failures and repeated patterns show. After
// the reward of a won game it presses Space to go on. It never answers the options screen.
#pragma once

#include "platform/time.h"

namespace pc {
class Machine;
}

namespace hurdles {

void autoplay_frame(pc::Machine& m, pc::Time now);

namespace demo {

// How the player means to play one attempt.
struct Plan {
    int skip_slot = -1;   // an accent slot it will not press for (a missing jump)
    int extra_slot = -1;  // an empty slot it will press at (a jump where there is none)
    int skip_fence = -1;  // in the continuous run: the fence it lets come unjumped
};

// The jump point x the child's jumper at x reaches next (x itself when it stands on one).
int next_jump_point(int x);
// True when a press made now, with the jumper at x and the given tempo, is judged at the
// jump point `point` and not at an earlier one (the press window of that point).
bool in_press_window(int x, int point, int tempo);
// The index of the next fence of the continuous run to be jumped (the first one that has
// not reached the take-off point), or -1 after the last.
int next_fence();
// True when a press now, with that fence at p, is taken as its jump: after it passed 72
// (the multiple of 24 before the take-off point), a few units before the take-off.
bool in_fence_window(int p, int tempo);

}  // namespace demo

}  // namespace hurdles
