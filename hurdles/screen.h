// SCREEN: the sprite sheet on the hidden page, built once from the four picture files;
// the latched copies of jumper, fence, track and window cells to the visible page; the
// scenery behind the game and the flower bed of the game screen.
#pragma once

#include <cstdint>

namespace hurdles {

// Sprite frames of skoczek.
inline constexpr int kRunRight = 0;
inline constexpr int kRunLeft = 1;
inline constexpr int kStand1 = 2;
inline constexpr int kStand2 = 3;
inline constexpr int kInTheAir = 4;
inline constexpr int kFence = 5;
inline constexpr int kBlank = -1;

// Builds the hidden page from "SKOCZEK.BMP", "SKOCZEKG.BMP", "SKOCZANF.BMP" and
// "PLOTEK.BMP"; a missing or short file stops the program (pc::DataFileError naming
// every such file and where it was looked for).
void screen_virtual();

// One sprite cell at position unit x (2 pixels), bottom row y (the sprite covers rows
// y - 32 .. y - 1), clipped to byte columns [left, right).
void skoczek(int x, int y, int frame, int left = 6, int right = 74);
// The track stripe of phase 0-3 on visible rows y and y + 1.
void tor(int y, int phase);
// Score window i (0-9), unlit or lit.
void okienko(int i, int lit);
// Write mode 1: `rows` rows of `width` bytes from hidden-page offset src to visible offset dst.
void from_h_to_v(std::uint16_t src, std::uint16_t dst, int width, int rows);

// Sky, sun, clouds, walls, both tracks and ten unlit windows.
void ekran_gry();
// ekran_gry and the flower bed: the game screen.
void ekran_g();

// The builders and painters behind the above.
void virtual_screen_copy(int row, int count, int column);
void tor_virtual(int row, std::uint8_t pattern);
void skoczek_virtual();
void skoczanf_virtual();
void plotek_virtual();
void okno_virtual();
void cegla(int column, int row);
void listek(int column, int row, int side);
void kwiatek(int column, int row, std::uint8_t colour);

}  // namespace hurdles
