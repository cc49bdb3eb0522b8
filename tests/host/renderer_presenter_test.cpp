// The renderer presenter with SDL's software renderer on the dummy video driver, which
// draws into the window's surface: what it draws can be read back.
// clang-format off
#include <gtest/gtest.h>  // before SDL's X11 headers, whose macro None clashes with it
#include "host/window/renderer_presenter.h"
// clang-format on

#include <array>
#include <string>

#include "presenter_fixture.h"

namespace pc::host {
namespace {

class RendererPresenterTest : public testing::PresenterTest {
  protected:
    void open(int w, int h, ScalingMode scaling) {
        open_window(w, h);
        if (HasFatalFailure()) return;
        SdlRenderer renderer(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
        ASSERT_TRUE(renderer) << SDL_GetError();
        presenter = RendererPresenter::open(std::move(renderer), scaling);
        ASSERT_TRUE(presenter) << SDL_GetError();
    }
};

TEST(RendererPrescale, TheNextWholeMultipleAboveTheBoxWithinTheTextureLimit) {
    struct Case {
        int w, h, max_side, expected;
    };
    const Case cases[] = {
        {933, 700, 0, 2},      {1440, 1080, 0, 3},     {1280, 960, 0, 2},
        {1281, 961, 0, 3},     {320, 240, 0, 1},       {2880, 2160, 0, 5},
        {2880, 2160, 2048, 3}, {2880, 2160, 16384, 5}, {933, 700, 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(RendererPresenter::prescale_for(c.w, c.h, c.max_side), c.expected);
    }
}

// 1255x700: the sharp exact fit, box (161, 0) 933x700.
TEST_F(RendererPresenterTest, SharpScalingFillsTheBoxFlatAndCrisp) {
    open(1255, 700, ScalingMode::automatic);
    fill(2);  // all green
    present(true);
    expect_pixels({{160, 350, kRed}, {1094, 350, kRed}});
    for (int y = 0; y < 700; y += 3)
        for (int x = 161; x < 1094; ++x) ASSERT_EQ(rgb(x, y), kGreen) << x << "," << y;

    // A black frame with one green column: it shows as one to two pixels' worth of green,
    // at most one mixed pixel on each side.
    fill(0);
    for (int y = 0; y < 480; ++y)
        vga.set_plane_byte(1, static_cast<std::uint16_t>(y * 80 + 40), 0x80);
    present(false);
    int first = -1, last = -1;
    double green = 0;
    for (int x = 161; x < 1094; ++x) {
        const testing::Rgb c = rgb(x, 350);
        EXPECT_EQ(c[0], 0);
        if (c[1] == 0) continue;
        if (first < 0) first = x;
        last = x;
        green += c[1] / 170.0;
    }
    ASSERT_GE(first, 0) << "the column is gone";
    EXPECT_LE(last - first + 1, 3);
    for (int x = first + 1; x < last; ++x) EXPECT_EQ(rgb(x, 350), kGreen) << "blurred at " << x;
    EXPECT_NEAR(green, 933.0 / 640, 0.1);
    // Frame column 320 covers window columns 627.5 .. 628.9.
    EXPECT_GE(first, 627);
    EXPECT_LE(last, 629);
}

TEST_F(RendererPresenterTest, IntegerScalingKeepsTheWholeNumber) {
    open(1255, 700, ScalingMode::integer);
    fill(2);
    present(true);
    // Box (307, 110) 640x480.
    expect_pixels({{306, 110, kRed},
                   {307, 110, kGreen},
                   {946, 589, kGreen},
                   {947, 589, kRed},
                   {946, 590, kRed}});
}

}  // namespace
}  // namespace pc::host
