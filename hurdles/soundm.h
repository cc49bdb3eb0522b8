// SOUNDM: the sample layer over the card driver: one output buffer that never crosses a
// 64 KiB DMA page, and a call that plays a number of its bytes at a rate.
#pragma once

#include <cstdint>

#include "platform/far_pointer.h"

namespace hurdles {

extern pc::FarPtr sptr;   // the 4 096-byte block from the far heap
extern pc::FarPtr sbptr;  // the output buffer: 2 048 bytes inside one 64 KiB page

void init_sounds();
void close_sounds();
void play_sound(pc::FarPtr buffer, std::uint16_t length, std::uint16_t rate, int wait);
int is_playing();
void getbptr();
void freebptr();
void dtext_playing(std::uint16_t length, std::uint16_t rate);
pc::FarPtr text_pointer();
int SB_present();

}  // namespace hurdles
