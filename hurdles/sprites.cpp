// The latched copies from the hidden page to the screen: jumper and fence cells, the track
// stripe and the score windows. Whole bytes, colours included, in write mode 1.
#include "common/draw.h"
#include "common/write_modes.h"
#include "hurdles/screen.h"
#include "platform/pc.h"

namespace hurdles {

namespace {

constexpr int kBytesPerRow = 80;
constexpr int kSpriteRows = 32;

// Where a frame's cell lies on the hidden page and where its copy starts on the screen.
struct Cell {
    int source;  // hidden-page byte column of row 0
    int width;   // bytes
    int column;  // destination byte column
};

// Division and remainder truncate toward zero, as the position arithmetic always did, so
// that a position left of the wall gives a column that the clipping removes.
Cell cell_of(int x, int frame) {
    switch (frame) {
        case kRunRight:
            return {4 * ((x - 1) % 4), 4, (x - 1) / 4};
        case kRunLeft:
            return {16 + 4 * (x % 4), 4, x / 4};
        case kStand1:
            return {48, 5, x / 4 - 1};
        case kStand2:
            return {53, 5, x / 4 - 1};
        case kInTheAir:
            return {32 + 4 * ((x - 1) % 4), 4, (x - 1) / 4};
        case kFence:
            return {58 + 2 * (x % 4), 2, x / 4};
        default:  // kBlank
            return {76, 4, x / 4};
    }
}

}  // namespace

void from_h_to_v(std::uint16_t src, std::uint16_t dst, int width, int rows) {
    tryb1();
    const auto w = static_cast<std::uint16_t>(width);
    for (int r = 0; r < rows; ++r) {
        pc::movsb(pc::FarPtr{svscreen, dst}, pc::FarPtr{shscreen, src}, w);
        src = static_cast<std::uint16_t>(src + kBytesPerRow);
        dst = static_cast<std::uint16_t>(dst + kBytesPerRow);
    }
}

void skoczek(int x, int y, int frame, int left, int right) {
    Cell c = cell_of(x, frame);
    if (c.column < left) {
        c.width -= left - c.column;
        c.source += left - c.column;
        c.column = left;
    }
    if (c.column + c.width > right) c.width = right - c.column;
    if (c.width <= 0) return;
    from_h_to_v(static_cast<std::uint16_t>(c.source),
                static_cast<std::uint16_t>((y - kSpriteRows) * kBytesPerRow + c.column), c.width,
                kSpriteRows);
}

void tor(int y, int phase) {
    from_h_to_v(static_cast<std::uint16_t>(2560 + 160 * phase + 6),
                static_cast<std::uint16_t>(kBytesPerRow * y + 6), 68, 2);
}

void okienko(int i, int lit) {
    const int row = i < 5 ? 302 - 48 * i : 302 - 48 * (i - 5);
    const int column = i < 5 ? 1 : 76;
    from_h_to_v(lit ? 3203 : 3200, static_cast<std::uint16_t>(row * kBytesPerRow + column), 3, 24);
}

}  // namespace hurdles
