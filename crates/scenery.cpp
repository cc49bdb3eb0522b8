// The landscape of every crates scene, drawn once while the screen is dark: sky, white
// lines and grass, the checkered path, five clouds, the hills with their caps and the
// yellow boards in front of them.
#include "common/draw.h"
#include "common/write_modes.h"
#include "crates/ekran.h"
#include "platform/pc.h"

namespace crates {

namespace {

constexpr int kBytesPerRow = 80;

struct Band {
    int r0, r1;
    std::uint8_t colour;
};
// Top to bottom; the second grass band runs under the white line that follows it.
constexpr Band kBands[] = {
    {0, 340, kSkyColour}, {341, 342, 15}, {343, 387, 2}, {378, 379, 15},
    {380, 411, 11},       {412, 413, 15}, {414, 479, 2},
};
constexpr std::uint8_t kPathColour = 6;
constexpr int kCloudColumns[] = {6, 22, 38, 54, 70};

constexpr std::uint8_t kHillColour = 2;
constexpr std::uint8_t kStepColour = 15;
constexpr std::uint8_t kCapColour = 8;
// The six steps of a hill: half-width and lower row of each two-row step.
struct Step {
    int half_width, row;
};
constexpr Step kSteps[] = {{31, 342}, {28, 340}, {25, 338}, {22, 336}, {19, 334}, {16, 332}};

constexpr std::uint8_t kBoardColour = 6;
constexpr std::uint8_t kPanelColour = 14;

}  // namespace

void gorka(int x) {
    tryb3(kHillColour);
    for (const Step& s : kSteps)
        for (int row : {s.row, s.row - 1}) line_hor(x - s.half_width, x + s.half_width, row);
    tryb3(kStepColour);
    for (const Step& s : kSteps)
        for (int row : {s.row, s.row - 1}) {
            line_hor(x - s.half_width - 3, x - s.half_width - 1, row);
            line_hor(x + s.half_width + 1, x + s.half_width + 3, row);
        }
    for (int row : {330, 329}) line_hor(x - 16, x + 16, row);
    tryb3(kCapColour);
    for (int row : {328, 327}) line_hor(x - 15, x + 15, row);
}

void skresl(int x, int w, std::uint8_t lm, std::uint8_t rm, int y, int h, std::uint8_t c) {
    tryb3(c);
    const int first = x >> 2;
    for (int row = y; row < y + h; ++row) {
        const auto paint = [row](int column, std::uint8_t mask) {
            // Only inside the row: a bar never runs on into the next one.
            if (column < 0 || column >= kBytesPerRow) return;
            const auto off = static_cast<std::uint16_t>(row * kBytesPerRow + column);
            pc::peekb(svscreen, off);
            pc::pokeb(svscreen, off, mask);
        };
        paint(first, lm);
        for (int i = 1; i <= w; ++i) paint(first + i, 0xFF);
        paint(first + w + 1, rm);
    }
}

void ekran_gry(int n) {
    for (const Band& b : kBands) pas(b.r0, b.r1, b.colour);
    for (int b = 0; b < kBytesPerRow; b += 4) desen(b, kPathRow, kPathColour);
    for (int c : kCloudColumns)
        chmura(c, 5 + static_cast<int>(static_cast<std::uint32_t>(pc::rand()) * 5 / 32768));
    for (int i = 0; i < n; ++i) gorka(hill_centre(i));
    for (int i = 0; i < n; ++i) {
        skresl(board_unit(i), 2, 0xFF, 0xFF, kBoardRow, 32, kBoardColour);
        skresl(board_unit(i), 2, 0x7F, 0xFC, kBoardRow + 1, 29, kPanelColour);
    }
}

}  // namespace crates
