// The sound engine of shooter: the four samples, played with a priority rule on a Sound
// Blaster (DMA block by block, driven by the card's interrupt) or handed to the timer
// service (PC speaker or parallel-port converter), the F5 sound switch, and the card's
// release at the end.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace shooter {

// --- state ---
extern volatile std::uint8_t sound_on;      // the F5 switch, initially 1
extern std::uint16_t sb_in_use;             // 1 when the card was found and prepared
extern std::uint16_t sb_base;               // the card's I/O base (0x210-0x260)
extern std::uint16_t sb_irq;                // the card's interrupt line
extern pc::FarPtr sb_current;               // the block being played
extern volatile std::uint8_t sb_prio;       // priority of the sample being played, 0 = idle
extern volatile std::uint8_t sb_next_prio;  // priority of the sample last started or queued
extern pc::FarPtr sb_pending;               // starts at the end of the current block; null = none
extern pc::Isr sb_saved_vector;             // the card's vector as sb_init found it

// The loaded samples, null where a file was not read.
inline constexpr int kSampleCount = 4;
inline constexpr int kSampleExplosion = 0;  // "expl.sam", the hit sound
inline constexpr int kSampleMonster = 1;    // "mon.sam", the miss sound
extern pc::FarPtr samples[kSampleCount];

inline constexpr std::uint8_t kPriorityHit = 100;
inline constexpr std::uint8_t kPriorityMiss = 97;

// --- operations ---
// Prepares the card (with snd_blaster), loads the four samples, sets the speaker's timer
// channel to 30 kHz (silent) and installs the card's interrupt handler.
void load_samples();
// One file in the form of the chosen sound device: a block chain, or a whole buffer
// (converted to speaker bits for the PC speaker). Null when missing, empty or out of
// memory.
pc::FarPtr load_sample(const char* name);

void sound_hit();   // "expl.sam", priority 100
void sound_miss();  // "mon.sam", priority 97

// Starts a sample on the card, or queues it for the end of the current block when its
// priority is at least that of the playing one; otherwise drops it.
void sb_play(pc::FarPtr sample, std::uint8_t priority);
// Programs the DSP and DMA channel 1 for one block; priority 0 keeps sb_next_prio.
void sb_start_block(pc::FarPtr block, std::uint8_t priority);
// The card's interrupt: the end of a block.
void sb_irq_handler();
// Hands a whole-buffer sample to the timer service unless a higher one is playing.
void timer_play(pc::FarPtr sample, std::uint8_t priority);

// The two halves of the F5 switch (called from the keyboard interrupt).
void sound_off();
void sound_on_again();

// Waits for the card's last block, switches its speaker off and puts its vector back.
void sound_shutdown();

}  // namespace shooter
