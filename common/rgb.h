// RGB: the palette (DAC) transfers, the fades that frame every screen change, the border
// colour and the mode set-up of hurdles.
#pragma once

#include <cstdint>

#include "common/variant.h"
#include "platform/far_pointer.h"

// Reads / writes `count` DAC entries from `first`, 3 bytes (R, G, B, 0-63) per entry.
// Each transfer starts inside a vertical retrace and returns after that retrace ended.
void get_RGB_registers(int first, int count, std::uint8_t* buffer);
void set_RGB_registers(int first, int count, const std::uint8_t* buffer);

// Fades the entries to black; the buffer receives the palette that screen_on fades to.
void screen_off(int first, int count, std::uint8_t* buffer);
// Fades the entries from black up to the buffer's values.
void screen_on(int first, int count, const std::uint8_t* buffer);

void set_border_color(std::uint8_t colour);

#if defined(PC_VARIANT_HURDLES) || defined(PC_VARIANT_CRATES)
// The palette buffer passed to every fade (64 entries), all zero at start.
extern std::uint8_t bufor[192];
#endif

#if defined(PC_VARIANT_HURDLES)
// The 256 DAC entries as the program found them, read once by init_graph.
extern std::uint8_t bbufor[768];
void init_graph();
#endif

#if defined(PC_VARIANT_SHOOTER)
// The contents of "paleta.rgb" (loaded at start-up); screen_off hands its first 192
// bytes to the caller's buffer.
extern pc::FarPtr paleta;
#endif
