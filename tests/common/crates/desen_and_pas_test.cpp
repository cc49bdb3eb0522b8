// crates: the checkered patch and bands of whole rows through svscreen.
#include "common/draw.h"
#include "display_fixture.h"

namespace {

using namespace display_test;

using CratesDrawTest = DisplayTest;

TEST_F(CratesDrawTest, DesenPaintsACheckerboardAndKeepsThePixelsBetween) {
    paint_background(0, 60);
    desen(5, 10, 14);
    for (int y = 0; y <= 60; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool inside = x >= 40 && x < 72 && y >= 10 && y < 42;
            // Rows of 0x55 first: the second pixel of every pair on even rows.
            const bool painted = inside && ((x - 40) + (y - 10)) % 2 == 1;
            ASSERT_EQ(vga().pixel(x, y), painted ? 14 : background(x, y)) << x << "," << y;
        }
}

TEST_F(CratesDrawTest, PasFillsWholeRowsThroughSvscreen) {
    paint_background(0, 479);
    pas(60, 419, 3);
    for (int y = 58; y <= 421; ++y)
        for (const int x : {0, 1, 320, 638, 639})
            ASSERT_EQ(vga().pixel(x, y), y >= 60 && y <= 419 ? 3 : background(x, y));

    svscreen = shscreen;  // the band follows svscreen
    vga().clear_changes();
    pas(0, 10, 5);
    EXPECT_FALSE(vga().any_row_dirty());
    EXPECT_EQ(vga().pixel(100, 485), 5);
}

}  // namespace
