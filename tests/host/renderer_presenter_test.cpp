// The renderer presenter with SDL's software renderer on the dummy video driver, which
// draws into the window's surface: what it draws can be read back.
// clang-format off
#include <gtest/gtest.h>  // before SDL's X11 headers, whose macro None clashes with it
#include "host/window/renderer_presenter.h"
// clang-format on

#include <array>
#include <cstring>
#include <string>

#include "platform/scheduler.h"
#include "platform/vga.h"

namespace pc::host {
namespace {

class RendererPresenterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        vga.set_mode(Vga::kModeGraphics);
        vga.set_overscan(4);  // a red border
    }
    void TearDown() override {
        presenter.reset();
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void open(int w, int h, ScalingMode scaling) {
        window.reset(SDL_CreateWindow("test", 0, 0, w, h, 0));
        ASSERT_TRUE(window) << SDL_GetError();
        SdlRenderer renderer(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
        ASSERT_TRUE(renderer) << SDL_GetError();
        presenter = RendererPresenter::open(std::move(renderer), scaling);
        ASSERT_TRUE(presenter) << SDL_GetError();
    }
    void present(bool repaint) {
        display.update(vga);
        presenter->present(display, display.take_changes(), repaint);
    }
    std::array<Uint8, 3> rgb(int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(window.get());
        Uint32 p;
        std::memcpy(&p,
                    static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                    sizeof p);
        std::array<Uint8, 3> c;
        SDL_GetRGB(p, s->format, &c[0], &c[1], &c[2]);
        return c;
    }
    // Every pixel of the frame in colour `colour` (0-15).
    void fill(std::uint8_t colour) {
        for (int plane = 0; plane < 4; ++plane)
            for (int offset = 0; offset < 480 * 80; ++offset)
                vga.set_plane_byte(plane, static_cast<std::uint16_t>(offset),
                                   (colour >> plane & 1) ? 0xFF : 0x00);
    }

    SdlWindow window;
    std::unique_ptr<RendererPresenter> presenter;
    Scheduler scheduler;
    Vga vga{scheduler};
    DisplayFrame display;
    static constexpr std::array<Uint8, 3> kRed{170, 0, 0}, kGreen{0, 170, 0}, kBlack{0, 0, 0};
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
    EXPECT_EQ(rgb(160, 350), kRed);
    EXPECT_EQ(rgb(1094, 350), kRed);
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
        const std::array<Uint8, 3> c = rgb(x, 350);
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
    EXPECT_EQ(rgb(306, 110), kRed);  // box (307, 110) 640x480
    EXPECT_EQ(rgb(307, 110), kGreen);
    EXPECT_EQ(rgb(946, 589), kGreen);
    EXPECT_EQ(rgb(947, 589), kRed);
    EXPECT_EQ(rgb(946, 590), kRed);
}

}  // namespace
}  // namespace pc::host
