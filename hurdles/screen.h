// SCREEN: the sprite sheet on the hidden page, built once from the four picture files;
// the latched copies of jumper, fence, track and window cells to the visible page; the
// scenery behind the game and the flower bed of the game screen.
#pragma once

#include <array>
#include <cstdint>

#include "platform/data_file_error.h"

namespace hurdles {

// Sprite frames of skoczek.
inline constexpr int kRunRight = 0;
inline constexpr int kRunLeft = 1;
inline constexpr int kStand1 = 2;
inline constexpr int kStand2 = 3;
inline constexpr int kInTheAir = 4;
inline constexpr int kFence = 5;
inline constexpr int kBlank = -1;

// The picture files: 1-bit bitmaps whose pixel rows start at byte 62, bottom row first,
// `stride` bytes a row, 128 rows in four bands of 32 (band 0 at the bottom), each band one
// colour layer (a 0 bit paints the band's colour, a 1 bit is transparent).
struct PictureFile {
    const char* name;
    int stride;     // bytes of one stored row
    int used;       // of which the first `used` go to the hidden page
    int column;     // first hidden-page byte column
    int colour[4];  // colour of band 0-3, or -1 for a band that is not read
    bool mirrored;  // also writes the left-right mirror image to columns 31 - i
};
inline constexpr int kPictureHeader = 62;
inline constexpr int kBandRows = 32;
inline constexpr int kPictureRows = 4 * kBandRows;
inline constexpr PictureFile kSkoczek = {"SKOCZEK.BMP", 16, 16, 0, {12, 14, 15, 0}, true};
inline constexpr PictureFile kSkoczekG = {"SKOCZEKG.BMP", 16, 16, 32, {12, 14, 15, 0}, false};
inline constexpr PictureFile kSkoczanf = {"SKOCZANF.BMP", 12, 10, 48, {12, 14, 15, 0}, false};
inline constexpr PictureFile kPlotek = {"PLOTEK.BMP", 8, 8, 58, {-1, 12, 15, 0}, false};
inline constexpr std::array<PictureFile, 4> kPictureFiles = {kSkoczek, kSkoczekG, kSkoczanf,
                                                             kPlotek};
// The bytes a picture file must hold: the header and all four bands.
constexpr int picture_file_size(const PictureFile& f) {
    return kPictureHeader + kPictureRows * f.stride;
}
// What the messages call a picture file.
inline constexpr const char* kPictureWhat =
    "a sprite picture (1-bit bitmap, four bands of 32 rows from byte 62)";

// Entry i is i with its eight bits in reverse order.
inline constexpr std::array<std::uint8_t, 256> backbyte = [] {
    std::array<std::uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) {
        int r = 0;
        for (int b = 0; b < 8; ++b)
            if (i & (1 << b)) r |= 0x80 >> b;
        t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(r);
    }
    return t;
}();
// The row buffer of the picture loaders.
extern std::uint8_t rvbuffer[80];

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

// The builders and painters behind the above. The loaders add a problem for a file that
// is missing or too short and then leave the hidden page as it is.
void virtual_screen_copy(int row, int count, int column);
void tor_virtual(int row, std::uint8_t pattern);
void skoczek_virtual(pc::DataProblems& problems);
void skoczanf_virtual(pc::DataProblems& problems);
void plotek_virtual(pc::DataProblems& problems);
void okno_virtual();
void cegla(int column, int row);
void listek(int column, int row, int side);
void kwiatek(int column, int row, std::uint8_t colour);

}  // namespace hurdles
