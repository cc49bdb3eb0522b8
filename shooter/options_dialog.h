// The four questions asked before every game, answered with digit keys: letters or
// digits, tempo, difficulty, and whether the three targets are drawn at random or typed.
#pragma once

#include <cstdint>

namespace shooter {

extern std::uint16_t letters_mode;  // 1 letters, 0 digits
extern std::uint16_t tempo_key;     // '1' slow, '2' medium, '3' fast
extern std::uint16_t hard;          // 0 easy, 1 hard
// The target of stages 1-3; each word is also a one-character text (high byte 0).
extern std::uint16_t targets[3];

// 1 when the child pressed Esc (the program ends), 0 when a game is to start.
int options_dialog();

}  // namespace shooter
