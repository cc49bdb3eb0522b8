// Turns a recipe into the sample bytes: every layer rendered and mixed, the mean taken
// out, a short fade at both ends (so the card starts and stops without a click), and the
// mix scaled to the loudness of every jump sample as 8-bit unsigned samples centred on 128.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/hurdles_samples/recipe.h"

namespace hurdles_samples {

inline constexpr double kFadeIn = 0.003;   // seconds
inline constexpr double kFadeOut = 0.008;  // seconds
inline constexpr double kLayerRelease = 0.003;

std::vector<double> render_signal(const Recipe& recipe);
std::vector<std::uint8_t> render(const Recipe& recipe);

}  // namespace hurdles_samples
