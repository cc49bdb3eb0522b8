// The demo player of --autoplay: plays a game through the emulated keyboard as a child
// would. At every display frame it looks at the game (the object table, the launcher,
// the stage and its targets), picks the lowest falling target symbol of the stage, steers
// the launcher under it with the arrow keys and fires with Space when a shot would meet
// it before any wrong symbol; it reacts with a small delay, like a person. After the
// congratulations it presses Space to go on. It never answers the options dialogue.
#pragma once

#include "platform/time.h"

namespace pc {
class Machine;
}

namespace shooter {

void autoplay_frame(pc::Machine& m, pc::Time now);

namespace demo {

// The record 0-5 that a shot fired now from a launcher at byte column `launcher_x` would
// hit first, or -1 (the symbols and shots moving as update_frame moves them).
int first_hit(int launcher_x);
// The falling target symbol of the current stage that the player goes for, or -1: the
// lowest one that no shot in flight will already hit and that the launcher can still
// reach in time.
int choose_target(int launcher_x);
// The launcher column under record `i` (where its shot meets the symbol's middle).
int aim_column(int i);

}  // namespace demo

}  // namespace shooter
