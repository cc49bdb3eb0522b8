// KLAW: the keyboard interrupt handler of hurdles and crates, installed for a game round.
#pragma once

#include <cstdint>

#include "common/variant.h"

#if defined(PC_VARIANT_HURDLES) || defined(PC_VARIANT_CRATES)
extern volatile std::uint8_t esc;
extern volatile std::uint8_t spacja;
#if defined(PC_VARIANT_CRATES)
extern volatile std::uint8_t soundkey;
#endif
void init_klaw();
void restore_klaw();
#endif
