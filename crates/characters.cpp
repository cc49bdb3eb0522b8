// The moving things, copied whole bytes at a time from the hidden page with the latches
// (write mode 1): the people on the path, the helicopter (clipped at both screen edges) and
// the crate with its figure, which wipes the rows it has just left.
#include <algorithm>

#include "common/draw.h"
#include "common/write_modes.h"
#include "crates/ekran.h"
#include "crates/htab.h"
#include "platform/pc.h"

namespace crates {

namespace {

constexpr int kBytesPerRow = 80;
constexpr int kCrateBottomRow = kCrateFrameRow + 3;  // 335: the panel row under the figure
constexpr int kMaxWipe = kCrateFrameRow - kSkyRow;   // 18 sky rows above the crate frame

// `rows` rows of `width` bytes from hidden row `from_row`, byte `from` to visible row
// `to_row`, byte column `to`; only what lies in byte columns 0-79 of the screen.
void copy_to_screen(int from_row, int from, int to_row, int to, int width, int rows) {
    if (to < 0) {
        from -= to;
        width += to;
        to = 0;
    }
    width = std::min(width, kBytesPerRow - to);
    if (width <= 0 || rows <= 0) return;
    tryb1();
    for (int r = 0; r < rows; ++r)
        pc::movsb(
            pc::FarPtr{svscreen, static_cast<std::uint16_t>((to_row + r) * kBytesPerRow + to)},
            pc::FarPtr{shscreen, static_cast<std::uint16_t>((from_row + r) * kBytesPerRow + from)},
            static_cast<std::uint16_t>(width));
}

// x div 4 and x mod 4 (or 8) rounding down, for positions left of the screen too.
int floor_div(int x, int d) {
    return x >= 0 ? x / d : -((-x + d - 1) / d);
}
int floor_mod(int x, int d) {
    return x - d * floor_div(x, d);
}

}  // namespace

void ludek(int p, int b) {
    if (p < 0 || p >= kPoses) return;
    copy_to_screen(kPeopleRow, kPoseBytes * p, kPathRow, b, kPoseBytes, kPeopleRows);
}

void helikopter(int x, int y) {
    if (x <= -32 || x >= 320) return;
    if (x < 0) {
        // The last (x + 32) div 4 bytes of image (x + 32) mod 8 at byte columns 0 onward.
        const int bytes = (x + 32) / 4;
        const int image = (x + 32) % 8;
        copy_to_screen(kHelicopterRow, kHelicopterBytes * image + kHelicopterBytes - bytes, y, 0,
                       bytes, kHelicopterRows);
        return;
    }
    // Past 291 the image loses a byte at the right edge every 4 units.
    const int bytes = x > 291 ? kHelicopterBytes - (x - 288) / 4 : kHelicopterBytes;
    copy_to_screen(kHelicopterRow, kHelicopterBytes * (x % 8), y, x / 4, bytes, kHelicopterRows);
}

void skrzynka(int k, int x, int y, int dy) {
    if (k < 0 || k >= kMaxFigures) return;
    dy = std::clamp(dy, 0, kMaxWipe);
    const int s = floor_mod(x, 4);
    const int c = floor_div(x, 4);
    const int copy = kCrateCopyBytes * s;
    // The sky rows the crate has left and the top of its frame.
    copy_to_screen(kCrateFrameRow - dy, copy, y - dy, c, kCrateCopyBytes, 3 + dy);
    // The panel with the figure.
    copy_to_screen(kFigureCellRow + kFigureRows * (k / 4), kFigureCellBytes * (k % 4) + copy, y + 3,
                   c, kCrateCopyBytes, kFigureRows);
    // The bottom of the frame.
    copy_to_screen(kCrateBottomRow, copy, y + 29, c, kCrateCopyBytes, 3);
}

}  // namespace crates
