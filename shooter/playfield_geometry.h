// Where things are on the game screen and the rules by which they meet: the play area,
// the launcher and its track, the shots, the window in which a shot can meet a falling
// symbol, the progress marks and the colours the playfield picture must share with the
// game. The game moves and draws by these; its demo player, the data generator of the
// picture and the tests take them from here. Rows are pixel rows (negative above the
// screen), columns are byte columns of 8 pixels.
#pragma once

#include <array>
#include <cstdint>

namespace shooter {

// The play area, where the symbols fall: the first and the last row a symbol or a shot is
// drawn on (every record's clip_top and clip_bottom).
inline constexpr int kPlayAreaTop = 26;
inline constexpr int kPlayAreaBottom = 434;

// The launcher: its top row, the column it starts a game in, and the columns it moves
// between (one column a frame).
inline constexpr int kLauncherRow = 435;
inline constexpr int kLauncherStartColumn = 34;
inline constexpr int kLauncherMinColumn = 16;
inline constexpr int kLauncherMaxColumn = 70;

// A new shot: its top row, and its column from the launcher's.
inline constexpr int kShotRow = 445;
constexpr int shot_column(int launcher_x) {
    return launcher_x + 3;
}
// A shot is gone once its top row is above row -41.
constexpr bool shot_gone(int shot_y) {
    return shot_y < -41;
}

// A falling symbol has fallen out of the play area once its top row, after the frame's
// move, is below row 460 by more than one step.
constexpr bool fallen_out(int symbol_y, int fall_speed) {
    return symbol_y > fall_speed + 460;
}
// Shots are tested against a falling symbol only while its top row lies in -50 ... 433.
constexpr bool within_shot_window(int symbol_y) {
    return symbol_y >= -50 && symbol_y <= 433;
}
// A shot meets a symbol (of `width` columns) when its top row is above the symbol's top
// row + 50 and its column lies from one column left of the symbol to the symbol's last.
constexpr bool shot_meets_symbol(int shot_x, int shot_y, int symbol_x, int symbol_y, int width) {
    return shot_y < symbol_y + 50 && shot_x >= symbol_x - 1 && symbol_x + width > shot_x;
}

// Progress mark `place` (1-8, 1 the lowest) of stage 1-3: its top row and byte column;
// a mark is 3 columns by 15 rows.
constexpr int marker_row(int place) {
    return 370 - 38 * place;
}
constexpr int marker_column(int stage) {
    return 4 * stage - 2;
}

// The colour of the play area, which is also the sprite sheet's background: a sprite's
// margins erase its old place.
inline constexpr std::uint8_t kPlayAreaColour = 13;
// The colour of the target box, with which the previous stage's target is written over.
inline constexpr std::uint8_t kTargetBoxColour = 14;
// The colour of each stage's symbol frames, marks and target text.
inline constexpr std::array<std::uint8_t, 3> kStageColours = {10, 9, 12};

}  // namespace shooter
