// The primitives that hurdles and crates share: points, runs, rectangles, blocks and the
// cloud, all in write mode 3 through svscreen.
#include "common/variant.h"

#if defined(PC_VARIANT_HURDLES) || defined(PC_VARIANT_CRATES)

#include <set>
#include <utility>

#include "common/draw.h"
#include "common/write_modes.h"
#include "display_fixture.h"

namespace {

using namespace display_test;
using Pixel = std::pair<int, int>;

// Compares what a drawing primitive leaves in video memory with a set of pixels worked out
// separately in the test. The band tests fill some rows with paint_background, draw, and hand the
// set to expect_rows, so a stray pixel fails just as a missing one does. The rows compared must
// have been filled first, because unpainted pixels are expected to equal background(x, y).
class DrawTest : public DisplayTest {
  protected:
    // Every pixel of rows y0..y1 is `colour` where `painted` holds, else the background.
    void expect_rows(int y0, int y1, const std::set<Pixel>& painted, std::uint8_t colour) {
        for (int y = y0; y <= y1; ++y)
            for (int x = 0; x < 640; ++x) {
                const std::uint8_t expected = painted.count({x, y}) ? colour : background(x, y);
                ASSERT_EQ(vga().pixel(x, y), expected) << "pixel " << x << ", " << y;
            }
    }
};

TEST_F(DrawTest, PointPaintsOnePixelInTheColourOfTheLastTryb3) {
    paint_background(40, 42);
    tryb3(13);
    // 0 and 639 are the edges of a row; 7 is the last pixel of byte 0 and 8 the first of byte 1,
    // so both the byte offset and the bit mask are tested.
    for (const int x : {0, 7, 8, 333, 639}) point(x, 41);
    expect_rows(40, 42, {{0, 41}, {7, 41}, {8, 41}, {333, 41}, {639, 41}}, 13);
}

TEST_F(DrawTest, RunsIncludeBothEndsAndNothingWhenReversed) {
    paint_background(0, 60);
    tryb3(2);
    line_hor(5, 17, 10);
    line_ver(30, 20, 25);
    line_hor(50, 49, 40);  // reversed: nothing
    line_ver(60, 45, 44);
    std::set<Pixel> painted;
    for (int x = 5; x <= 17; ++x) painted.insert({x, 10});
    for (int y = 20; y <= 25; ++y) painted.insert({30, y});
    expect_rows(0, 60, painted, 2);
}

TEST_F(DrawTest, RectangleDrawsItsOutlineInItsColour) {
    paint_background(0, 40);
    // Colour 5 must lose to the 11 passed to rectangle, which shows that the argument decides and
    // not the earlier selection.
    tryb3(5);
    rectangle(100, 10, 120, 30, 11);
    std::set<Pixel> painted;
    for (int x = 100; x <= 120; ++x) painted.insert({x, 10}), painted.insert({x, 30});
    for (int y = 10; y <= 30; ++y) painted.insert({100, y}), painted.insert({120, y});
    expect_rows(0, 40, painted, 11);
    EXPECT_EQ(vga().graphics().reg(0) & 0x0F, 11);  // the colour stays selected
}

TEST_F(DrawTest, DegenerateRectanglesAreLines) {
    paint_background(0, 40);
    rectangle(200, 20, 200, 35, 14);  // x0 = x1
    rectangle(300, 5, 310, 5, 14);    // y0 = y1
    rectangle(400, 8, 400, 8, 14);    // one pixel
    std::set<Pixel> painted;
    for (int y = 20; y <= 35; ++y) painted.insert({200, y});
    for (int x = 300; x <= 310; ++x) painted.insert({x, 5});
    painted.insert({400, 8});
    expect_rows(0, 40, painted, 14);
}

TEST_F(DrawTest, BlockFillsWholeBytesOfItsRowsOnTheGivenSegment) {
    paint_background(0, 30);
    // The columns count bytes: 3 to 5 gives pixels 3 * 8 = 24 to 5 * 8 + 7 = 47.
    block(3, 10, 5, 12, 7, svscreen);
    std::set<Pixel> painted;
    for (int y = 10; y <= 12; ++y)
        for (int x = 24; x < 48; ++x) painted.insert({x, y});
    expect_rows(0, 30, painted, 7);

    vga().clear_changes();
    // These 339 rows of 80 bytes follow the 480 visible ones and end at 38400 + 27120 = 65520, so
    // one more row would not fit in a 64 KB plane.
    block(0, 0, 79, 338, 9, shscreen);  // the whole hidden area
    EXPECT_FALSE(vga().any_row_dirty());
    for (const auto& [x, y] : {Pixel{0, 480}, Pixel{639, 818}, Pixel{321, 700}})
        EXPECT_EQ(vga().pixel(x, y), 9);
}

TEST_F(DrawTest, CloudPaintsItsOneBitsInWhiteAndKeepsTheRest) {
    static constexpr std::uint8_t kCloud[9][4] = {
        {0x1F, 0x80, 0x03, 0xF0}, {0x7F, 0xF8, 0x0F, 0xF8}, {0xFF, 0xFF, 0xBF, 0xFE},
        {0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF},
        {0x7F, 0xFF, 0xFF, 0xFF}, {0x0F, 0xFF, 0xFF, 0xFC}, {0x00, 0x3F, 0x8F, 0xF0}};
    paint_background(0, 30);
    chmura(10, 7);
    std::set<Pixel> painted;
    // The top bit of a byte is its leftmost pixel: 0x1F in row 0 has its first one bit at x = 3,
    // which lands at 80 + 3 = 83 on screen row 7.
    for (int row = 0; row < 9; ++row)
        for (int x = 0; x < 32; ++x)
            if ((kCloud[row][x / 8] >> (7 - x % 8)) & 1) painted.insert({80 + x, 7 + row});
    expect_rows(0, 30, painted, 15);
}

TEST_F(DrawTest, RowsBelow479ThroughSvscreenLandInTheHiddenArea) {
    vga().clear_changes();
    tryb3(3);
    // Pixel 17 lies in byte 2 at bit 17 % 8 = 1 from the left, mask 0x40. Colour 3 has bit 0 set,
    // so that mask is what plane 0 shows below.
    point(17, 480);
    line_hor(0, 639, 600);
    EXPECT_FALSE(vga().any_row_dirty());
    EXPECT_EQ(vga().pixel(17, 480), 3);
    EXPECT_EQ(vga().pixel(639, 600), 3);
    // Row 480 through svscreen is row 0 of shscreen.
    EXPECT_EQ(vga().plane_byte(0, static_cast<std::uint16_t>((shscreen - svscreen) * 16 + 2)),
              0x40);
}

}  // namespace

#endif
