// The longest run the front ends take: --max-ms, --checkpoints, the time of a --screenshot
// and the end of a --keys script are all within it (about eleven and a half days of
// virtual time, far from the 64-bit picosecond clock's limit of 106 days).
#pragma once

#include <cstdint>

#include "platform/time.h"

namespace pc::host {

inline constexpr std::int64_t kLongestRunMs = 1'000'000'000;
inline constexpr Time kLongestRun = kLongestRunMs * kMillisecond;

}  // namespace pc::host
