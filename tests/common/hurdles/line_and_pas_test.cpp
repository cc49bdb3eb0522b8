// hurdles: Bresenham lines (both ends included, a tie takes the minor step) and bands
// of whole rows on a given segment.
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "common/draw.h"
#include "common/write_modes.h"
#include "display_fixture.h"

namespace {

using namespace display_test;
using Pixel = std::pair<int, int>;

// Reads the screen back after line or pas has drawn and collects the pixels that have the drawing
// colour. This finds extra pixels as well as missing ones, provided nothing else in the rows read
// has that colour. Lines take the colour selected by tryb3 beforehand, while pas is given its own.
class HurdlesDrawTest : public DisplayTest {
  protected:
    // The pixels of rows y0..y1 in colour `colour`.
    std::set<Pixel> painted(int y0, int y1, std::uint8_t colour) {
        std::set<Pixel> found;
        for (int y = y0; y <= y1; ++y)
            for (int x = 0; x < 640; ++x)
                if (vga().pixel(x, y) == colour) found.insert({x, y});
        return found;
    }
};

TEST_F(HurdlesDrawTest, LineFromTheWorkedExample) {
    tryb3(4);
    line(0, 0, 10, 3);
    // The slope is 3/10: at x = 2 the exact height 0.6 rounds to 1, and at x = 5 it is 1.5, a tie
    // that goes to row 2.
    const std::set<Pixel> expected = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2},
                                      {6, 2}, {7, 2}, {8, 2}, {9, 3}, {10, 3}};
    EXPECT_EQ(painted(0, 20, 4), expected);
}

TEST_F(HurdlesDrawTest, LineDrawsMajorPlusOnePointsEndingOnBothEnds) {
    struct Case {
        int x0, y0, x1, y1;
        std::size_t points;
    };
    // The count is the longer of the two distances plus one: 10,60 to 15,90 spans 5 columns and 30
    // rows, hence 31 points. Reversed pairs check that the direction does not change it.
    const Case cases[] = {
        {50, 50, 50, 50, 1},   {50, 50, 70, 50, 21}, {70, 50, 50, 50, 21}, {50, 50, 50, 80, 31},
        {50, 80, 50, 50, 31},  {10, 10, 40, 20, 31}, {40, 20, 10, 10, 31}, {10, 60, 15, 90, 31},
        {100, 90, 60, 70, 41}, {30, 30, 60, 60, 31}, {60, 30, 30, 60, 31}, {200, 5, 199, 95, 91},
    };
    for (const Case& c : cases) {
        // Each case starts on a fresh screen, otherwise pixels of earlier lines would be counted;
        // the mode and colour must then be set again.
        boot();
        pc::bios_set_mode(0x12);
        tryb3(12);
        line(c.x0, c.y0, c.x1, c.y1);
        const auto found = painted(0, 100, 12);
        EXPECT_EQ(found.size(), c.points) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
        EXPECT_TRUE(found.count({c.x0, c.y0}));
        EXPECT_TRUE(found.count({c.x1, c.y1}));
        // One pixel per step of the major axis: never two on one column (row if steep).
        const bool steep = std::abs(c.y1 - c.y0) > std::abs(c.x1 - c.x0);
        std::set<int> majors;
        for (const auto& [x, y] : found) majors.insert(steep ? y : x);
        EXPECT_EQ(majors.size(), found.size());
    }
}

TEST_F(HurdlesDrawTest, LineUsesTheColourAlreadySelected) {
    tryb3(9);
    line(0, 5, 3, 5);
    EXPECT_EQ(painted(5, 5, 9), (std::set<Pixel>{{0, 5}, {1, 5}, {2, 5}, {3, 5}}));
}

TEST_F(HurdlesDrawTest, PasFillsWholeRowsOnTheGivenSegment) {
    paint_background(0, 479);
    pas(100, 101, 6, svscreen);
    // Rows 99 and 102 are the neighbours of the band and must keep the background over their full
    // width.
    for (int x = 0; x < 640; ++x) {
        ASSERT_EQ(vga().pixel(x, 99), background(x, 99));
        ASSERT_EQ(vga().pixel(x, 100), 6);
        ASSERT_EQ(vga().pixel(x, 101), 6);
        ASSERT_EQ(vga().pixel(x, 102), background(x, 102));
    }

    vga().clear_changes();
    // 339 rows, counted from row 0 of the hidden segment, appear as rows 480 to 818 when read
    // through vga().
    pas(0, 338, 13, shscreen);  // the whole hidden area
    EXPECT_FALSE(vga().any_row_dirty());
    for (const int y : {480, 650, 818})
        for (const int x : {0, 333, 639}) EXPECT_EQ(vga().pixel(x, y), 13);

    pas(0, 479, 2, svscreen);
    EXPECT_EQ(painted(0, 479, 2).size(), 640u * 480u);
}

}  // namespace
