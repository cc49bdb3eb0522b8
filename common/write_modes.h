// The graphics-controller set-ups under which all drawing happens.
#pragma once

#include <cstdint>

#include "common/variant.h"

// Write mode 3 with all planes enabled and `colour` as the set/reset colour.
void tryb3(std::uint8_t colour);
// Write mode 1 (latch copies) with all planes enabled.
void tryb1();

#if defined(PC_VARIANT_SHOOTER)
void set_map_mask(std::uint8_t mask);
void set_write_mode(std::uint8_t mode);
// Write mode 3, all planes, bit mask 0xFF, function select 0, set/reset `colour`.
void tryb3_reset(std::uint8_t colour);
#endif
