// shooter: bands of whole rows and filled blocks, always on segment 0xA000; the block fill
// selects its colour with tryb3_reset, which also puts back the bit mask and function.
#include "common/draw.h"
#include "display_fixture.h"

namespace {

using namespace display_test;

using ShooterDrawTest = DisplayTest;

TEST_F(ShooterDrawTest, PasFillsWholeRows) {
    paint_background(0, 479);
    pas(0, 410, 15);
    pas(410, 479, 11);
    for (int y = 0; y < 480; ++y)
        for (const int x : {0, 7, 8, 400, 639})
            ASSERT_EQ(vga().pixel(x, y), y < 410 ? 15 : 11) << x << "," << y;
}

TEST_F(ShooterDrawTest, BlockPelnyFillsItsBytesEvenAfterTheBitMaskWasChanged) {
    paint_background(0, 40);
    gc(8, 0x0F);  // bit mask
    gc(3, 0x18);  // XOR with the latches
    block_pelny(2, 5, 3, 20, 12);
    for (int y = 0; y <= 40; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool inside = x >= 16 && x < 32 && y >= 5 && y <= 20;
            ASSERT_EQ(vga().pixel(x, y), inside ? 12 : background(x, y)) << x << "," << y;
        }
    EXPECT_EQ(vga().graphics().reg(8), 0xFF);
    EXPECT_EQ(vga().graphics().reg(3), 0x00);
}

}  // namespace
