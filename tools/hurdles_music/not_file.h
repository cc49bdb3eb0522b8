// The .not text of a tune: 13-byte records (11 characters, CR, LF): the T line, then per bar
// its x mark and events, then the E line.
#pragma once

#include <string>

#include "tools/hurdles_music/tune_score.h"

namespace hurdles_music {

inline constexpr int kMaxEvents = 1600;

std::string not_file(const Tune& tune);

}  // namespace hurdles_music
