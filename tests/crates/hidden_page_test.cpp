// The hidden page after ekran_wirtualny, pixel for pixel against its layout: helicopter
// images, figure cells with every figure at the four shifts on the crate panel, people over
// the ground pattern, sky rows and the crate frame; and the board figure of figurka.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "crates/ekran.h"
#include "ekran_fixture.h"

namespace {

using namespace crates;
using namespace crates::testing;

using HiddenPageTest = EkranTest;

TEST_F(HiddenPageTest, EverySetBuildsTheWholeLayoutAndLeavesTheVisiblePageAlone) {
    paint_background();
    const auto visible = screen_rows(0, 479);
    // Set 2 first: its tenth band of figures must be gone again for the sets after it.
    for (const int set : {2, 0, 1, 3}) {
        SCOPED_TRACE(set);
        const auto colours = build_hidden_page(set, 100 + static_cast<unsigned>(set));
        const auto model = hidden_page_model(set, colours);
        for (int h = 0; h < kHiddenRows; ++h)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(hidden_pixel(x, h), model[static_cast<std::size_t>(h) * kWidth + x])
                    << "hidden pixel " << x << ", row " << h;
        ASSERT_EQ(screen_rows(0, 479), visible);
    }
}

TEST_F(HiddenPageTest, ACrateCellHoldsItsFigureAtEachOfTheFourShifts) {
    const auto colours = build_hidden_page(0);
    // Figure 13: cell row 3 (hidden rows 100-125), bytes 20-39 (pixels 160-319).
    constexpr int k = 13;
    for (int j = 0; j < 4; ++j) {
        SCOPED_TRACE(j);
        const int left = 160 + 40 * j + 2 * (j + 1);  // the crate's frame line
        for (int r = 0; r < 26; ++r) {
            const int h = 100 + r;
            EXPECT_EQ(hidden_pixel(left - 1, h), kSky);
            for (int px = 0; px < 32; ++px) {
                const std::uint8_t under =
                    crate_frame_colour(2, px) < 0
                        ? kSky
                        : static_cast<std::uint8_t>(crate_frame_colour(2, px));
                ASSERT_EQ(hidden_pixel(left + px, h),
                          figure_pixel(0, k, r, px) ? colours[k] : under)
                    << "pixel " << px << " of row " << r;
            }
        }
    }
}

TEST_F(HiddenPageTest, FigureColoursComeFromTheSixCrateColoursAndAreDrawnAgainOnEveryBuild) {
    std::vector<std::uint8_t> first;
    for (const unsigned seed : {1u, 2u, 3u}) {
        const auto colours = build_hidden_page(0, seed);
        for (std::uint8_t c : colours)
            EXPECT_NE(std::find(kCrateFigureColours.begin(), kCrateFigureColours.end(), c),
                      kCrateFigureColours.end());
        // The top-left figure pixel of figure k at copy 0 shows the figure's colour.
        for (int k = 0; k < 36; ++k)
            ASSERT_EQ(hidden_pixel(160 * (k % 4) + 2, 22 + 26 * (k / 4)),
                      colours[static_cast<std::size_t>(k)])
                << "figure " << k;
        if (first.empty())
            first = colours;
        else
            EXPECT_NE(colours, first) << "a rebuild draws the colours again";
    }
}

TEST_F(HiddenPageTest, FigurkaPaintsTheFigureUnshiftedInColourOneOverWhatIsThere) {
    paint_background(330, 380);
    build_hidden_page(1);
    const struct {
        int k, x, y;
    } cases[] = {{0, 84, 342}, {35, 264, 342}, {17, 156, 342}, {5, 0, 350}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        paint_background(330, 380);
        figurka(c.k, c.x, c.y);
        const int left = 2 * c.x;  // byte column x div 4
        for (int y = 330; y <= 380; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool inside = y >= c.y && y < c.y + 26 && x >= left && x < left + 32;
                const bool set = inside && figure_pixel(1, c.k, y - c.y, x - left);
                ASSERT_EQ(vga().pixel(x, y), set ? 1 : display_test::DisplayTest::background(x, y))
                    << x << ", " << y;
            }
    }
}

}  // namespace
