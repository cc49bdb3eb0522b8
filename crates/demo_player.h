// The demo player of --autoplay: plays crates through the emulated keyboard as a child
// would. At every display frame it looks at the round (the boards, the crate now flying
// and where it is) and presses Space a few steps before the crate hangs above the board
// of its kind, so that it drops there; a crate whose kind is on no board is let fly past.
// Now and then (drawn from the seed) it drops a crate on a wrong board, so that the other
// person comes to fetch it, or lets a crate go by, so that it comes round again. When a
// round is complete it listens to the tune for a while and presses Space for the next
// one. It never answers the option screen and never ends the intro.
#pragma once

#include "platform/time.h"

namespace pc {
class Machine;
}

namespace crates {

void autoplay_frame(pc::Machine& machine, pc::Time now);

namespace demo {

// The slot a crate hanging at x drops onto when Space is latched now, in a round of
// `slots` slots; -1 when the press is forgotten or comes too late for this pass.
int slot_if_pressed(int x, int slots);
// True when a press made now, with the crate at x moving `step` units a frame step, is
// the press a person makes for the drop at slot s: a few steps ahead of it, and not
// so early that an earlier slot would take it.
bool in_press_window(int x, int s, int slots, int step);

}  // namespace demo

}  // namespace crates
