// The latched sprite copies: the people's poses on the path, the helicopter clipped at both
// screen edges, the crate with its figure and the sky rows it wipes behind it.
#include <gtest/gtest.h>

#include <vector>

#include "common/draw.h"
#include "crates/ekran.h"
#include "ekran_fixture.h"

namespace {

using namespace crates;
using namespace crates::testing;
using display_test::DisplayTest;

// Rounds down for a negative a too, where C++ division rounds toward zero: floor_div(-1, 8) is
// -((1 + 7) / 8) = -1, not 0. b must be positive.
int floor_div(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

class CharactersTest : public EkranTest {
  protected:
    void SetUp() override {
        EkranTest::SetUp();
        // The sprites are copied from this page, so it is built before anything is drawn. The 0
        // must match the one crate_pixel passes to figure_pixel, and the returned colours are
        // indexed by figure.
        colours_ = build_hidden_page(0);
    }
    // The crate of figure k at x, rows y..y+31, as the screen must show it: -1 where it
    // leaves the pixel alone. `dy` rows above it are sky.
    int crate_pixel(int k, int x, int y, int dy, int px, int row) {
        // x counts steps of two pixels, while the copy covers five whole bytes from byte column x
        // div 4. For x = 83 the copy spans pixels 160-199 and the crate 168-199; for x = 84 they
        // span 168-207 and 170-201. The pixels beside the crate become sky.
        const int column = floor_div(x, 4);
        if (px < 8 * column || px >= 8 * column + 40) return -1;
        if (row < y - dy || row >= y + 32) return -1;
        if (row < y) return kSky;
        const int q = px - (2 * x + 2);
        if (q < 0 || q >= 32) return kSky;
        if (row - y >= 3 && row - y <= 28 && figure_pixel(0, k, row - y - 3, q))
            return colours_[static_cast<std::size_t>(k)];
        const int c = crate_frame_colour(row - y, q);
        return c < 0 ? kSky : c;
    }
    std::vector<std::uint8_t> colours_;
};

TEST_F(CharactersTest, HelikopterShowsTheVisiblePartOfItsImageAndNothingPastTheEdges) {
    // At -32 and -29 the image ends right at the left edge and nothing shows; -28 brings its last
    // byte to column 0. 291 is the last x at which all 64 pixels fit, and at 320 nothing is left.
    const int xs[] = {-33, -32, -29, -28, -25, -1, 0, 1, 5, 287, 291, 292, 300, 319, 320};
    constexpr int y = 100;
    for (const int x : xs) {
        SCOPED_TRACE(x);
        paint_background(95, 130);
        helikopter(x, y);
        // Image x mod 8 starts at byte column x div 4 (both rounding down).
        const int image = x - 8 * floor_div(x, 8);
        // For x = -1 the image is -1 + 8 = 7 and left is -8; for x = 5 the image is 5 and left is
        // 8.
        const int left = 8 * floor_div(x, 4);
        for (int row = 95; row <= 130; ++row)
            for (int px = 0; px < kWidth; ++px) {
                const int q = px - left;
                const bool inside = row >= y && row < y + 22 && q >= 0 && q < 64;
                const std::uint8_t expected = inside ? hidden_pixel(64 * image + q, row - y)
                                                     : DisplayTest::background(px, row);
                ASSERT_EQ(vga().pixel(px, row), expected) << px << ", " << row;
            }
    }
}

TEST_F(CharactersTest, HelikopterAtTheEdgesCopiesTheBytesTheLayoutGives) {
    // x = -1: the right 7 bytes of image 7 at columns 0-6; x = 291: all 8 at 72-79;
    // x = 292: the first 7 of image 4 at columns 73-79.
    const struct {
        int x, image, first_byte, bytes, column;
    } cases[] = {{-1, 7, 1, 7, 0}, {291, 3, 0, 8, 72}, {292, 4, 0, 7, 73}, {-28, 4, 7, 1, 0}};
    // These numbers are given outright, not computed with floor_div, so an error in that helper
    // cannot hide here. At -28 the last byte of image 4 remains, at column 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        pas(0, 479, 1);
        helikopter(c.x, 200);
        for (int r = 0; r < 22; ++r)
            for (int px = 0; px < kWidth; ++px) {
                const int b = px / 8 - c.column;
                const std::uint8_t expected =
                    b >= 0 && b < c.bytes
                        ? hidden_pixel(64 * c.image + 8 * (c.first_byte + b) + px % 8, r)
                        : 1;
                ASSERT_EQ(vga().pixel(px, 200 + r), expected) << px << ", " << r;
            }
    }
}

TEST_F(CharactersTest, SkrzynkaDrawsTheCrateAtEachShiftWithTheSkyRowsAboveIt) {
    // x from 0 to 3 tries the four shifts, and at 300 the copy covers byte columns 75-79, the
    // right end of the screen. dy = 0 must leave the rows above alone; dy = 4 at row 200 wipes
    // rows 196-199.
    const struct {
        int k, x, y, dy;
    } cases[] = {
        {0, 0, 47, 0},     {1, 1, 60, 0},    {2, 2, 61, 0},    {3, 3, 62, 0},     {35, 83, 295, 0},
        {18, 155, 200, 4}, {7, 299, 120, 2}, {30, 300, 50, 1}, {12, 263, 291, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        paint_background(0, 340);
        skrzynka(c.k, c.x, c.y, c.dy);
        for (int row = 0; row <= 340; ++row)
            for (int px = 0; px < kWidth; ++px) {
                const int expected = crate_pixel(c.k, c.x, c.y, c.dy, px, row);
                ASSERT_EQ(vga().pixel(px, row),
                          expected < 0 ? DisplayTest::background(px, row) : expected)
                    << px << ", " << row;
            }
    }
}

TEST_F(CharactersTest, AFallingCrateLeavesNoTrail) {
    // Falls from under the helicopter to the hill at each step, each drawn with dy = step.
    for (const int step : {1, 2, 4}) {
        SCOPED_TRACE(step);
        pas(0, 340, kSky);
        const auto sky = screen_rows(0, 340);
        skrzynka(5, 83, 47, 0);
        for (int y = 47 + step; y <= 295; y += step) {
            // dy equals the step, so the sky covers exactly the rows the old crate no longer
            // fills: going from 47 to 51, rows 47-50.
            skrzynka(5, 83, y, step);
            auto expected = sky;
            for (int row = y; row < y + 32; ++row)
                for (int px = 0; px < kWidth; ++px) {
                    const int c = crate_pixel(5, 83, y, 0, px, row);
                    if (c >= 0)
                        expected[static_cast<std::size_t>(row) * kWidth + px] =
                            static_cast<std::uint8_t>(c);
                }
            ASSERT_EQ(screen_rows(0, 340), expected) << "crate at row " << y;
        }
    }
}

TEST_F(CharactersTest, AHangingCrateCarriedAcrossLeavesNoTrail) {
    // The crate starts at -13 and moves by the step, as the rounds carry it.
    for (const int step : {1, 2, 4}) {
        SCOPED_TRACE(step);
        pas(0, 340, kSky);
        const auto sky = screen_rows(0, 340);
        for (int x = -13; x <= 300; x += step) {
            // Negative positions are skipped rather than replaced by a start at 0, which would
            // change the shifts. From -13 in steps of 4 the crates drawn are at 3, 7, 11 and so
            // on, each starting on a byte boundary. From 0, the next copy, at x = 4, would begin
            // at pixel 8 and leave pixels 2-7 of the old crate.
            if (x < 0) continue;
            skrzynka(9, x, 100, 0);
            auto expected = sky;
            for (int row = 100; row < 132; ++row)
                for (int px = 0; px < kWidth; ++px) {
                    const int c = crate_pixel(9, x, 100, 0, px, row);
                    if (c >= 0)
                        expected[static_cast<std::size_t>(row) * kWidth + px] =
                            static_cast<std::uint8_t>(c);
                }
            ASSERT_EQ(screen_rows(0, 340), expected) << "crate at " << x;
        }
    }
}

TEST_F(CharactersTest, TheHelicopterFliesAcrossWithoutATrail) {
    for (const int step : {1, 2, 4}) {
        SCOPED_TRACE(step);
        pas(0, 340, kSky);
        const auto sky = screen_rows(0, 340);
        // When the byte column advances, the first byte of the previous image stays on the screen,
        // so it must be all sky. Starting from -25, each of the three steps leaves a column at x
        // mod 4 = 3. With step 1 the last x, 320, draws nothing, and the byte left by 319 must
        // already be sky.
        for (int x = -25; x <= 320; x += step) {
            helikopter(x, 60);
            auto expected = sky;
            const int image = x - 8 * floor_div(x, 8);
            const int left = 8 * floor_div(x, 4);
            for (int r = 0; r < 22; ++r)
                for (int q = 0; q < 64; ++q)
                    if (left + q >= 0 && left + q < kWidth)
                        expected[static_cast<std::size_t>(60 + r) * kWidth + left + q] =
                            hidden_pixel(64 * image + q, r);
            ASSERT_EQ(screen_rows(0, 340), expected) << "helicopter at " << x;
        }
    }
}

TEST_F(CharactersTest, LudekPutsEachPoseOnThePathWithoutASeam) {
    pc::srand(3);
    ekran_gry(6);
    const auto before = screen_rows(0, 479);
    // Column 75 is the last with room for the 40 pixels of a pose: 75 * 8 + 40 = 640.
    for (int p = 0; p < 10; ++p)
        for (const int b : {8, 41, 75}) {
            SCOPED_TRACE(::testing::Message() << "pose " << p << " at column " << b);
            ludek(p, b);
            for (int row = 0; row < 480; ++row)
                for (int px = 0; px < kWidth; ++px) {
                    const int q = px - 8 * b;
                    std::uint8_t expected = before[static_cast<std::size_t>(row) * kWidth + px];
                    if (row >= 380 && row < 412 && q >= 0 && q < 40) {
                        // A negative colour marks a pixel the figure does not cover; there the
                        // copy must show the same ground pattern as the path around it, or its
                        // edges would be seen.
                        const int c = pose_colour(p, q, row - 380);
                        expected = c >= 0 ? static_cast<std::uint8_t>(c) : ground(px, row);
                    }
                    ASSERT_EQ(vga().pixel(px, row), expected) << px << ", " << row;
                }
            // Put the path back for the next pose.
            for (int row = 380; row < 412; ++row)
                for (int px = 8 * b; px < 8 * b + 40; ++px)
                    set_pixel(px, row, before[static_cast<std::size_t>(row) * kWidth + px]);
        }
}

}  // namespace
