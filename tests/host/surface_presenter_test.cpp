// The window surface presenter on SDL's dummy video driver, whose window surface is plain
// memory: what it draws can be read back.
#include "host/window/surface_presenter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "host/window/presenter_choice.h"
#include "host/window/sdl_handles.h"
#include "platform/scheduler.h"
#include "platform/vga.h"

namespace pc::host {
namespace {

class SurfacePresenterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window.reset(SDL_CreateWindow("test", 0, 0, 1300, 1000, 0));
        ASSERT_TRUE(window) << SDL_GetError();
        presenter = SurfacePresenter::open(window.get(), ScalingMode::integer);
        ASSERT_TRUE(presenter) << SDL_GetError();

        vga.set_mode(Vga::kModeGraphics);
        vga.set_overscan(4);  // a red border
        for (int x = 0; x < 80; ++x) vga.set_plane_byte(1, static_cast<std::uint16_t>(x), 0xFF);
        vga.set_plane_byte(1, 479 * 80 + 79, 0x01);  // the bottom right pixel
        display.update(vga);
    }
    void TearDown() override {
        presenter.reset();
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Surface* surface() { return SDL_GetWindowSurface(window.get()); }
    // R, G, B of the surface's pixel at (x, y).
    std::array<Uint8, 3> rgb(int x, int y) {
        SDL_Surface* s = surface();
        Uint32 p;
        std::memcpy(&p,
                    static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                    sizeof p);
        std::array<Uint8, 3> c;
        SDL_GetRGB(p, s->format, &c[0], &c[1], &c[2]);
        return c;
    }
    void present(bool repaint) { presenter->present(display, display.take_changes(), repaint); }

    SdlWindow window;
    std::unique_ptr<SurfacePresenter> presenter;
    Scheduler scheduler;
    Vga vga{scheduler};
    DisplayFrame display;
    static constexpr std::array<Uint8, 3> kRed{170, 0, 0}, kGreen{0, 170, 0}, kBlack{0, 0, 0};
};

// 1300x1000 takes the picture at scale 2: box (10, 20) 1280x960.
TEST_F(SurfacePresenterTest, ShowsThePictureScaledInTheBorderColour) {
    present(false);
    EXPECT_EQ(rgb(0, 0), kRed);
    EXPECT_EQ(rgb(9, 500), kRed);
    EXPECT_EQ(rgb(1290, 500), kRed);
    EXPECT_EQ(rgb(650, 980), kRed);
    EXPECT_EQ(rgb(10, 20), kGreen);  // row 0 is green
    EXPECT_EQ(rgb(1289, 21), kGreen);
    EXPECT_EQ(rgb(10, 22), kBlack);
    EXPECT_EQ(rgb(1287, 979), kBlack);
    EXPECT_EQ(rgb(1288, 978), kGreen);  // the bottom right pixel, 2x2
    EXPECT_EQ(rgb(1289, 979), kGreen);
}

TEST_F(SurfacePresenterTest, RedrawsOnlyTheChangedPixelsOfTheChangedRowsUntilARepaint) {
    present(false);
    // Scribble on the surface where frame rows 0 and 100 are shown.
    SDL_Rect scribble{10, 20, 4, 2};
    SDL_FillRect(surface(), &scribble, SDL_MapRGB(surface()->format, 1, 2, 3));
    scribble.y = 220;
    SDL_FillRect(surface(), &scribble, SDL_MapRGB(surface()->format, 1, 2, 3));

    vga.set_plane_byte(1, 100 * 80, 0x80);  // pixel (0, 100) becomes green
    display.update(vga);
    present(false);
    EXPECT_EQ(rgb(10, 220), kGreen);
    EXPECT_EQ(rgb(11, 221), kGreen);
    EXPECT_EQ(rgb(12, 220), (std::array<Uint8, 3>{1, 2, 3}));  // the unchanged pixel beside
    EXPECT_EQ(rgb(10, 20), (std::array<Uint8, 3>{1, 2, 3}));   // row 0 left alone

    present(true);  // uncovered: all of it again
    EXPECT_EQ(rgb(10, 20), kGreen);
    EXPECT_EQ(rgb(12, 220), kBlack);
}

TEST_F(SurfacePresenterTest, ANewBorderColourRepaintsTheBars) {
    present(false);
    vga.set_overscan(2);
    display.update(vga);
    present(false);
    EXPECT_EQ(rgb(0, 0), kGreen);
    EXPECT_EQ(rgb(1299, 999), kGreen);
    EXPECT_EQ(rgb(10, 22), kBlack);
}

TEST_F(SurfacePresenterTest, AResizedWindowIsPaintedWholeOnItsNewSurface) {
    present(false);
    SDL_SetWindowSize(window.get(), 700, 500);  // scale 1: box (30, 10)
    SDL_PumpEvents();
    present(false);  // nothing changed in the frame, but the surface is new
    ASSERT_EQ(surface()->w, 700);
    EXPECT_EQ(rgb(29, 10), kRed);
    EXPECT_EQ(rgb(30, 10), kGreen);
    EXPECT_EQ(rgb(669, 10), kGreen);
    EXPECT_EQ(rgb(30, 11), kBlack);
    EXPECT_EQ(rgb(669, 489), kGreen);
    EXPECT_EQ(rgb(650, 495), kRed);
}

// 1255x700 leaves 65 % empty at scale 1: automatic scaling takes the sharp exact fit, box
// (161, 0) 933x700.
TEST_F(SurfacePresenterTest, AutomaticScalingFillsAWindowThatAWholeNumberWouldNot) {
    presenter = SurfacePresenter::open(window.get(), ScalingMode::automatic);
    SDL_SetWindowSize(window.get(), 1255, 700);
    SDL_PumpEvents();
    present(true);
    ASSERT_EQ(surface()->w, 1255);
    EXPECT_EQ(rgb(160, 0), kRed);
    EXPECT_EQ(rgb(161, 0), kGreen);  // the first and last columns of row 0, not cut
    EXPECT_EQ(rgb(1093, 0), kGreen);
    EXPECT_EQ(rgb(1094, 0), kRed);
    EXPECT_EQ(rgb(600, 2), kBlack);
    EXPECT_EQ(rgb(1093, 699), kGreen);  // the bottom right pixel
    // Row 1 of the window mixes the frame's rows 0 and 1.
    const std::array<Uint8, 3> mixed = rgb(600, 1);
    EXPECT_EQ(mixed[0], 0);
    EXPECT_GT(mixed[1], 0);
    EXPECT_LT(mixed[1], 170);

    // Drawing only what changed leaves the surface as a whole repaint would.
    vga.set_plane_byte(1, 200 * 80 + 40, 0x5A);
    vga.set_plane_byte(2, 201 * 80 + 41, 0xFF);
    vga.set_plane_byte(1, 0, 0x00);  // the top left pixels black again
    display.update(vga);
    present(false);
    const auto copy = [&] {
        SDL_Surface* s = surface();
        const auto* p = static_cast<const Uint8*>(s->pixels);
        return std::vector<Uint8>(p, p + static_cast<std::ptrdiff_t>(s->pitch) * s->h);
    };
    const std::vector<Uint8> by_changes = copy();
    present(true);
    EXPECT_TRUE(by_changes == copy()) << "the changed parts missed pixels that read them";
}

TEST_F(SurfacePresenterTest, IntegerScalingKeepsTheWholeNumberInAnyWindow) {
    presenter = SurfacePresenter::open(window.get(), ScalingMode::integer);
    SDL_SetWindowSize(window.get(), 1255, 700);
    SDL_PumpEvents();
    present(true);
    EXPECT_EQ(rgb(306, 110), kRed);  // box (307, 110) 640x480
    EXPECT_EQ(rgb(307, 110), kGreen);
    EXPECT_EQ(rgb(307, 111), kBlack);
    EXPECT_EQ(rgb(946, 110), kGreen);
    EXPECT_EQ(rgb(947, 110), kRed);
    EXPECT_EQ(rgb(946, 589), kGreen);
    EXPECT_EQ(rgb(946, 590), kRed);
}

TEST_F(SurfacePresenterTest, OpenPresenterDrawsOnTheSurfaceWithoutAGpu) {
    if (SDL_getenv(kPresenterVariable) || SDL_getenv("SDL_RENDER_DRIVER"))
        GTEST_SKIP() << "the environment chooses the presenter";
    presenter.reset();
    EXPECT_EQ(
        open_presenter(window.get(), requested_presenter(), false, ScalingMode::integer)->name(),
        "surface");
}

}  // namespace
}  // namespace pc::host
