// The window surface presenter on SDL's dummy video driver, whose window surface is plain
// memory: what it draws can be read back.
// clang-format off
#include <gtest/gtest.h>  // before SDL's X11 headers, whose macro None clashes with it
#include "host/window/surface_presenter.h"
// clang-format on

#include <vector>

#include "host/window/presenter_choice.h"
#include "presenter_fixture.h"

namespace pc::host {
namespace {

// Row 0 of the frame green, and its bottom right pixel; the rest black.
class SurfacePresenterTest : public testing::PresenterTest {
  protected:
    void SetUp() override {
        PresenterTest::SetUp();
        if (HasFatalFailure()) return;
        open_window(1300, 1000);
        if (HasFatalFailure()) return;
        presenter = SurfacePresenter::open(window.get(), ScalingMode::integer);
        ASSERT_TRUE(presenter) << SDL_GetError();
        for (int x = 0; x < 80; ++x) vga.set_plane_byte(1, static_cast<std::uint16_t>(x), 0xFF);
        vga.set_plane_byte(1, 479 * 80 + 79, 0x01);  // the bottom right pixel
    }
    // A new presenter with `scaling` in the window made w x h, which it paints whole.
    void show_in(ScalingMode scaling, int w, int h) {
        presenter = SurfacePresenter::open(window.get(), scaling);
        resize(w, h);
        present(true);
    }
};

// 1300x1000 takes the picture at scale 2: box (10, 20) 1280x960.
TEST_F(SurfacePresenterTest, ShowsThePictureScaledInTheBorderColour) {
    present(false);
    expect_pixels({{0, 0, kRed},
                   {9, 500, kRed},
                   {1290, 500, kRed},
                   {650, 980, kRed},
                   {10, 20, kGreen},  // row 0
                   {1289, 21, kGreen},
                   {10, 22, kBlack},
                   {1287, 979, kBlack},
                   {1288, 978, kGreen},  // the bottom right pixel, 2x2
                   {1289, 979, kGreen}});
}

TEST_F(SurfacePresenterTest, RedrawsOnlyTheChangedPixelsOfTheChangedRowsUntilARepaint) {
    present(false);
    // Scribble on the surface where frame rows 0 and 100 are shown.
    SDL_Rect scribble{10, 20, 4, 2};
    SDL_FillRect(surface(), &scribble, SDL_MapRGB(surface()->format, 1, 2, 3));
    scribble.y = 220;
    SDL_FillRect(surface(), &scribble, SDL_MapRGB(surface()->format, 1, 2, 3));

    vga.set_plane_byte(1, 100 * 80, 0x80);  // pixel (0, 100) becomes green
    present(false);
    const testing::Rgb scribbled{1, 2, 3};
    expect_pixels({{10, 220, kGreen},
                   {11, 221, kGreen},
                   {12, 220, scribbled},   // the unchanged pixel beside
                   {10, 20, scribbled}});  // row 0 left alone

    present(true);  // uncovered: all of it again
    expect_pixels({{10, 20, kGreen}, {12, 220, kBlack}});
}

TEST_F(SurfacePresenterTest, ANewBorderColourRepaintsTheBars) {
    present(false);
    vga.set_overscan(2);
    present(false);
    expect_pixels({{0, 0, kGreen}, {1299, 999, kGreen}, {10, 22, kBlack}});
}

TEST_F(SurfacePresenterTest, AResizedWindowIsPaintedWholeOnItsNewSurface) {
    present(false);
    resize(700, 500);  // scale 1: box (30, 10)
    present(false);    // nothing changed in the frame, but the surface is new
    ASSERT_EQ(surface()->w, 700);
    expect_pixels({{29, 10, kRed},
                   {30, 10, kGreen},
                   {669, 10, kGreen},
                   {30, 11, kBlack},
                   {669, 489, kGreen},
                   {650, 495, kRed}});
}

// 1255x700 leaves 65 % empty at scale 1: automatic scaling takes the sharp exact fit, box
// (161, 0) 933x700.
TEST_F(SurfacePresenterTest, AutomaticScalingFillsAWindowThatAWholeNumberWouldNot) {
    show_in(ScalingMode::automatic, 1255, 700);
    ASSERT_EQ(surface()->w, 1255);
    expect_pixels({{160, 0, kRed},
                   {161, 0, kGreen},  // the first and last columns of row 0, not cut
                   {1093, 0, kGreen},
                   {1094, 0, kRed},
                   {600, 2, kBlack},
                   {1093, 699, kGreen}});  // the bottom right pixel
    // Row 1 of the window mixes the frame's rows 0 and 1.
    const testing::Rgb mixed = rgb(600, 1);
    EXPECT_EQ(mixed[0], 0);
    EXPECT_GT(mixed[1], 0);
    EXPECT_LT(mixed[1], 170);

    // Drawing only what changed leaves the surface as a whole repaint would.
    vga.set_plane_byte(1, 200 * 80 + 40, 0x5A);
    vga.set_plane_byte(2, 201 * 80 + 41, 0xFF);
    vga.set_plane_byte(1, 0, 0x00);  // the top left pixels black again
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
    show_in(ScalingMode::integer, 1255, 700);
    // Box (307, 110) 640x480.
    expect_pixels({{306, 110, kRed},
                   {307, 110, kGreen},
                   {307, 111, kBlack},
                   {946, 110, kGreen},
                   {947, 110, kRed},
                   {946, 589, kGreen},
                   {946, 590, kRed}});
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
