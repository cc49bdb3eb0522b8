// The keyboard of shooter: keys read through the BIOS outside a game (with the Polish
// letters typed as Alt+letter), and during a game an interrupt 9 handler of its own that
// keeps the steering keys as flags and switches the sound with F5.
#pragma once

#include <cstdint>

namespace shooter {

// 0 or 1, written by the keyboard handler, read by the game once per frame.
extern volatile std::uint8_t key_left;
extern volatile std::uint8_t key_right;
extern volatile std::uint8_t key_space;
extern volatile std::uint8_t key_enter;
extern volatile std::uint8_t key_esc;

// Waits for a key through the BIOS: its character, or 256 + scan code for a key without
// one; Alt+A, C, E, L, N, O, S, X, Z give the Mazovia Polish letters (capitals with
// Shift, or with Caps Lock, but not with both).
std::uint16_t read_key();

// Clears the flags and replaces the interrupt 9 handler; restore_keys puts the kept
// vector back. In between no key reaches the BIOS, so read_key must not be used.
void install_keys();
void restore_keys();

}  // namespace shooter
