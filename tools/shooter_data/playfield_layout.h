// Where the game screen's regions are and where the game copies its sprites onto it. The
// rows, columns and colours the game itself relies on come from the game
// (shooter/playfield_geometry.h); the rest is the picture's own design.
#pragma once

#include <array>
#include <cstdint>

#include "shooter/playfield_geometry.h"

namespace shooter_data {

struct Rect {
    int x0, y0, x1, y1;  // inclusive
    constexpr bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    constexpr Rect grown(int by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
};

// Colour numbers of the screen.
inline constexpr std::uint8_t kBackgroundColour = 7;
inline constexpr std::uint8_t kSkyColour = shooter::kPlayAreaColour;  // and sheet background
inline constexpr std::uint8_t kTrackColour = 3;  // launcher track and progress columns
using shooter::kStageColours;
using shooter::kTargetBoxColour;
inline constexpr std::uint8_t kFrameLineColour = 4;
inline constexpr std::uint8_t kFrameBandColour = 6;

inline constexpr Rect kPlayArea = {129, shooter::kPlayAreaTop, 625, shooter::kPlayAreaBottom};
inline constexpr Rect kLauncherTrack = {126, 437, 628, 453};
inline constexpr std::array<Rect, 3> kProgressColumns = {
    {{17, 29, 41, 370}, {49, 29, 73, 370}, {81, 29, 105, 370}}};
inline constexpr Rect kTargetBox = {12, 392, 110, 453};

// The two framed panels: progress columns with the target box, and play area with track.
inline constexpr Rect kLeftPanel = {6, 20, 116, 459};
inline constexpr Rect kRightPanel = {120, 20, 634, 459};

// The launcher's row (8 bytes x 18 rows from there).
using shooter::kLauncherRow;

// Progress mark of stage s (1-3), place n (1-8): top-left pixel of its 24x15 copy.
constexpr int mark_x(int stage) {
    return 8 * shooter::marker_column(stage);
}
constexpr int mark_y(int place) {
    return shooter::marker_row(place);
}

}  // namespace shooter_data
