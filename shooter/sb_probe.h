// Finding and preparing the Sound Blaster: the DSP and FM timer probe at each base, the
// interrupt line test, and the start-up sequence of the card.
#pragma once

#include <cstdint>

namespace shooter {

// sb_scan, irq_detect, version read, placeholder handler on the card's vector, line
// unmasked, DSP speaker on. 1 on success, 0 when any step fails.
int sb_init();
// Probes 0x220, 0x230, 0x240, 0x250, 0x260 and stops at the first answer; without one
// probes 0x210. Leaves sb_base at the base probed last; returns its probe result.
int sb_scan();
// At sb_base: 4 when the DSP resets and identifies itself, + 2 when the FM timers work.
int sb_probe();
// The first of the lines 7, 2, 3, 5 on which the card's interrupt arrives, or 0.
std::uint16_t irq_detect();
// 1 when an interrupt on `line` arrives after DSP command 0xF2 and not before.
int irq_test(int line);

}  // namespace shooter
