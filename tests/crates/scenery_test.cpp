// The landscape: bands, path, clouds, hills and boards of ekran_gry for the three scene
// sizes against a pixel model of the description; one hill; the bars of skresl.
#include <gtest/gtest.h>

#include <vector>

#include "crates/ekran.h"
#include "ekran_fixture.h"

namespace {

using namespace crates;
using namespace crates::testing;
using display_test::DisplayTest;

constexpr std::uint8_t kGrass = 2;
constexpr std::uint8_t kCap = 8;
constexpr std::uint8_t kBoard = 6;
constexpr std::uint8_t kPanel = 14;

using Picture = std::vector<std::uint8_t>;  // 640 x 480 colour numbers

struct Canvas {
    Picture p = Picture(static_cast<std::size_t>(kWidth) * 480, 0);
    // Writes outside the 640 x 480 picture are dropped, so the model shapes need no clipping of
    // their own.
    void set(int x, int y, std::uint8_t c) {
        if (x >= 0 && x < kWidth && y >= 0 && y < 480)
            p[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] = c;
    }
    void line(int x0, int x1, int y, std::uint8_t c) {
        for (int x = x0; x <= x1; ++x) set(x, y, c);
    }
};

// A stepped mound: six two-row steps of grass with white ends, a white row pair and the
// grey cap on top.
void model_hill(Canvas& c, int x) {
    // Half widths from the bottom step up, step i on rows 342 - 2i and 341 - 2i. For a hill at x =
    // 112, step 2 is rows 338 and 337 with grass 87-137 and white ends 84-86 and 138-140.
    const int half[] = {31, 28, 25, 22, 19, 16};
    for (int i = 0; i < 6; ++i)
        for (const int row : {342 - 2 * i, 341 - 2 * i}) {
            c.line(x - half[i], x + half[i], row, kGrass);
            c.line(x - half[i] - 3, x - half[i] - 1, row, kWhite);
            c.line(x + half[i] + 1, x + half[i] + 3, row, kWhite);
        }
    for (const int row : {330, 329}) c.line(x - 16, x + 16, row, kWhite);
    for (const int row : {328, 327}) c.line(x - 15, x + 15, row, kCap);
}

// The board of hill i: a 32 x 32 colour-6 square with the colour-14 panel inside.
void model_board(Canvas& c, int i) {
    // The left edge is 16 pixels left of the hill's centre at 544 - 72 * i, and falls on a byte
    // boundary: i = 0 gives 528 = 8 * 66, i = 6 gives 96 = 8 * 12.
    const int left = 528 - 72 * i;
    for (int y = 339; y <= 370; ++y) c.line(left, left + 31, y, kBoard);
    // The panel is 29 x 29, which leaves a frame one pixel wide at the left and top but two at the
    // right and bottom.
    for (int y = 340; y <= 368; ++y) c.line(left + 1, left + 29, y, kPanel);
}

// The model is painted back to front: full-width bands, then hills, then boards. The path on rows
// 380-411 takes its pixels from ground(); each other row has one colour.
Picture model_landscape(int n) {
    Canvas c;
    for (int y = 0; y < 480; ++y) {
        std::uint8_t colour = kSky;
        if (y >= 341 && y <= 342) colour = kWhite;
        if (y >= 343 && y <= 377) colour = kGrass;
        if (y >= 378 && y <= 379) colour = kWhite;
        if (y >= 412 && y <= 413) colour = kWhite;
        if (y >= 414) colour = kGrass;
        for (int x = 0; x < kWidth; ++x) c.set(x, y, y >= 380 && y <= 411 ? ground(x, y) : colour);
    }
    for (int i = 0; i < n; ++i) model_hill(c, 544 - 72 * i);
    // A board shares rows 339-342 with the foot of its hill and has to win there, so it is painted
    // after it. Neighbouring hills reach 34 pixels each way and stand 72 apart, so they never
    // meet.
    for (int i = 0; i < n; ++i) model_board(c, i);
    return c.p;
}

class SceneryTest : public EkranTest {
  protected:
    std::uint8_t at(const Picture& p, int x, int y) {
        return p[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
    }
};

TEST_F(SceneryTest, EkranGryDrawsBandsPathCloudsHillsAndBoards) {
    constexpr int kCloudColumns[] = {6, 22, 38, 54, 70};  // 16 apart
    for (const int n : {7, 6, 4}) {
        SCOPED_TRACE(n);
        paint_background();
        // The same seed is set twice: the first run predicts the five cloud rows, the second lets
        // ekran_gry draw them. This holds only while the rows are the first five numbers ekran_gry
        // takes, in order from left to right.
        pc::srand(40u + static_cast<unsigned>(n));
        int cloud_row[5];
        // For numbers in 0..32767 the row is 5 to 9: 20000 gives 5 + 100000 / 32768 = 8.
        for (int& r : cloud_row) r = 5 + pc::rand() * 5 / 32768;
        pc::srand(40u + static_cast<unsigned>(n));
        ekran_gry(n);

        const Picture model = model_landscape(n);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Byte column counted from the first cloud. x = 180 gives 22 - 6 = 16, so i = 1
                // and the remainder 0 is the first of that cloud's four columns. Left of x = 48
                // the column is negative while i still truncates to 0, hence the separate test for
                // column >= 0.
                const int column = x / 8 - 6;
                const int i = column / 16;
                const bool in_cloud = column >= 0 && column % 16 < 4 && i < 5 &&
                                      y >= cloud_row[i] && y < cloud_row[i] + 9;
                // The outline of a cloud is not modelled: inside its 32 x 9 box a pixel may be
                // white or sky, and outside it the model must match exactly.
                if (in_cloud) {
                    const std::uint8_t got = vga().pixel(x, y);
                    ASSERT_TRUE(got == kWhite || got == kSky) << x << ", " << y;
                } else {
                    ASSERT_EQ(vga().pixel(x, y), at(model, x, y)) << x << ", " << y;
                }
            }
        // Each cloud's top row is the row drawn for it: white there, none above.
        for (int i = 0; i < 5; ++i) {
            bool white_on_top = false;
            for (int x = 8 * kCloudColumns[i]; x < 8 * kCloudColumns[i] + 32; ++x) {
                white_on_top |= vga().pixel(x, cloud_row[i]) == kWhite;
                for (int y = 0; y < cloud_row[i]; ++y) ASSERT_EQ(vga().pixel(x, y), kSky);
            }
            EXPECT_TRUE(white_on_top) << "cloud " << i;
        }
    }
}

// This is hill i = 6: 544 - 432 = 112, with its board at 528 - 432 = 96. The expected pixels are
// written out as numbers, so the test does not depend on model_hill or model_board.
TEST_F(SceneryTest, TheTitleSceneLeftmostHillIsCentredOn112WithItsBoardAtColumns12To15) {
    pc::srand(1);
    ekran_gry(7);
    // The cap: pixels 97-127 on rows 327 and 328.
    for (const int y : {327, 328}) {
        EXPECT_EQ(vga().pixel(96, y), kSky);
        for (int x = 97; x <= 127; ++x) ASSERT_EQ(vga().pixel(x, y), kCap) << x;
        EXPECT_EQ(vga().pixel(128, y), kSky);
    }
    // The step on rows 337-338 reaches 112 +- 25, its white ends out to 112 +- 28.
    EXPECT_EQ(vga().pixel(87, 338), kGrass);
    EXPECT_EQ(vga().pixel(84, 338), kWhite);
    EXPECT_EQ(vga().pixel(83, 338), kSky);
    EXPECT_EQ(vga().pixel(137, 337), kGrass);
    EXPECT_EQ(vga().pixel(140, 337), kWhite);
    EXPECT_EQ(vga().pixel(141, 337), kSky);
    // The board: byte columns 12-15, rows 339-370.
    for (int y = 339; y <= 370; ++y) {
        // The pixels beside the board change from row to row with the hill and the bands, so they
        // are only required not to have the frame's colour.
        EXPECT_NE(vga().pixel(95, y), kBoard) << y;
        EXPECT_EQ(vga().pixel(96, y), kBoard) << y;
        EXPECT_EQ(vga().pixel(127, y), kBoard) << y;
        EXPECT_NE(vga().pixel(128, y), kBoard) << y;
    }
    EXPECT_EQ(vga().pixel(97, 340), kPanel);
    EXPECT_EQ(vga().pixel(125, 368), kPanel);
    EXPECT_EQ(vga().pixel(126, 350), kBoard);
    EXPECT_EQ(vga().pixel(110, 369), kBoard);
}

// The centre 300 is not a multiple of 8, unlike the centres of the landscape's hills, so the mound
// is also checked off the byte grid.
TEST_F(SceneryTest, GorkaDrawsOnlyTheMound) {
    paint_background(300, 360);
    gorka(300);
    Canvas hill;  // 0 where the hill draws nothing
    model_hill(hill, 300);
    for (int y = 300; y <= 360; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Zero can mark an undrawn pixel only as long as no colour of the hill is 0.
            const bool covered = at(hill.p, x, y) != 0;
            ASSERT_EQ(vga().pixel(x, y), covered ? at(hill.p, x, y) : DisplayTest::background(x, y))
                << x << ", " << y;
        }
}

TEST_F(SceneryTest, SkreslPaintsItsMaskedBarAndKeepsClearBits) {
    // x counts four units to a byte column, and a bar is w full bytes between one masked by lm and
    // one by rm. The panel case starts at 84 / 4 = 21, pixel 168; 0x7F clears its first pixel and
    // 0xFC its last two, leaving 169-197 as in model_board for i = 5.
    const struct {
        const char* use;
        int x, w;
        std::uint8_t lm, rm;
        int y, h;
        std::uint8_t c;
    } cases[] = {
        {"board frame", 264, 2, 0xFF, 0xFF, 339, 32, 6},
        {"board panel", 264 - 36 * 5, 2, 0x7F, 0xFC, 340, 29, 14},
        {"crate taken off a hill", 120, 2, 0xFF, 0xFF, 295, 32, 11},
        {"crate that flew off", 300, 3, 0xFF, 0xFF, 100, 32, 11},
        {"scattered masks", 40, 1, 0x81, 0x18, 10, 3, 5},
        {"no middle bytes", 8, 0, 0xF0, 0x0F, 20, 2, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.use);
        paint_background();
        skresl(c.x, c.w, c.lm, c.rm, c.y, c.h, c.c);
        const int first = c.x / 4;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const int i = x / 8 - first;
                bool set = false;
                if (y >= c.y && y < c.y + c.h && i >= 0 && i <= c.w + 1) {
                    const std::uint8_t mask = i == 0 ? c.lm : i == c.w + 1 ? c.rm : 0xFF;
                    // Bit 7 is the leftmost pixel of a byte: 0x81 in column 10 sets pixels 80 and
                    // 87. Pixels under clear bits must still show the background.
                    set = (mask >> (7 - x % 8)) & 1;
                }
                ASSERT_EQ(vga().pixel(x, y), set ? c.c : DisplayTest::background(x, y))
                    << x << ", " << y;
            }
    }
}

TEST_F(SceneryTest, ABarAtTheRightEdgeStaysInsideItsRows) {
    paint_background();
    skresl(304, 3, 0xFF, 0xFF, 100, 4, 11);  // columns 76-80: the last one is off the screen
    // Row 104 is included because a byte written past the end of row 103 would land at its left
    // edge.
    for (int y = 99; y <= 104; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool set = y >= 100 && y < 104 && x >= 8 * 76;
            ASSERT_EQ(vga().pixel(x, y), set ? 11 : DisplayTest::background(x, y))
                << x << ", " << y;
        }
}

}  // namespace
