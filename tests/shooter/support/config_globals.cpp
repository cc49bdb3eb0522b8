// The sound configuration globals that shooter's start-up module defines. Weak here, so
// that the tests of the sound engine and keyboard link on their own, and the start-up
// module's definitions take their place once it is part of the library.
#include "shooter/config.h"

namespace shooter {

[[gnu::weak]] char data_dir[256] = {};
[[gnu::weak]] std::uint16_t snd_blaster = 0;
[[gnu::weak]] std::uint16_t snd_lpt = 0;
[[gnu::weak]] std::uint16_t snd_speaker = 0;
[[gnu::weak]] std::uint16_t snd_none = 0;
[[gnu::weak]] std::uint16_t lpt_port = 0;

}  // namespace shooter
