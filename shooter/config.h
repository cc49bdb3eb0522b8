// The start-up state that the whole program shares: where the data files are and which
// device plays the samples ("konfig.rj").
#pragma once

#include <cstdint>

namespace shooter {

// The program file's directory up to and including its last separator, NUL-terminated.
extern char data_dir[256];

extern std::uint16_t snd_blaster;  // samples go to a Sound Blaster card
extern std::uint16_t snd_lpt;      // ... to a converter on a parallel port
extern std::uint16_t snd_speaker;  // ... to the PC speaker
extern std::uint16_t snd_none;     // no samples
extern std::uint16_t lpt_port;     // data register of that parallel port

}  // namespace shooter
