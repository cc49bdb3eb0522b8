// Which program this copy of the common code is built for. Each program builds the
// common code with exactly one of PC_VARIANT_SHOOTER, PC_VARIANT_HURDLES or
// PC_VARIANT_CRATES defined; where their copies differ the code says so.
#pragma once

#if defined(PC_VARIANT_SHOOTER) + defined(PC_VARIANT_HURDLES) + defined(PC_VARIANT_CRATES) != 1
#error "define exactly one of PC_VARIANT_SHOOTER, PC_VARIANT_HURDLES, PC_VARIANT_CRATES"
#endif
