// What the presenter tests share: SDL's video on its dummy driver, whose window surface is
// plain memory (so what a presenter draws can be read back), a window, the VGA in
// graphics mode with a red border, and the display frame that the presenter shows.
#pragma once

// clang-format off
#include <gtest/gtest.h>  // before SDL's X11 headers, whose macro None clashes with it
#include "host/window/presenter.h"
#include "host/window/sdl_handles.h"
// clang-format on

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "host/core/display_frame.h"
#include "platform/scheduler.h"
#include "platform/vga.h"

namespace pc::host::testing {

using Rgb = std::array<Uint8, 3>;

class PresenterTest : public ::testing::Test {
  protected:
    static constexpr Rgb kRed{170, 0, 0}, kGreen{0, 170, 0}, kBlack{0, 0, 0};

    // A pixel of the window and the colour it must show.
    struct Pixel {
        int x, y;
        Rgb rgb;
    };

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

    void open_window(int w, int h) {
        window.reset(SDL_CreateWindow("test", 0, 0, w, h, 0));
        ASSERT_TRUE(window) << SDL_GetError();
    }
    // The window made w x h, its new surface taken.
    void resize(int w, int h) {
        SDL_SetWindowSize(window.get(), w, h);
        SDL_PumpEvents();
    }
    SDL_Surface* surface() { return SDL_GetWindowSurface(window.get()); }

    // Brings the frame up to date with the VGA and presents what changed since the last
    // time (everything with `repaint`).
    void present(bool repaint) {
        display.update(vga);
        presenter->present(display, display.take_changes(), repaint);
    }

    // R, G, B of the surface's pixel at (x, y).
    Rgb rgb(int x, int y) {
        SDL_Surface* s = surface();
        Uint32 p;
        std::memcpy(&p,
                    static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                    sizeof p);
        Rgb c;
        SDL_GetRGB(p, s->format, &c[0], &c[1], &c[2]);
        return c;
    }
    void expect_pixels(std::initializer_list<Pixel> pixels) {
        for (const Pixel& p : pixels) EXPECT_EQ(rgb(p.x, p.y), p.rgb) << "at " << p.x << "," << p.y;
    }

    // Every pixel of the frame in colour `colour` (0-15).
    void fill(std::uint8_t colour) {
        for (int plane = 0; plane < 4; ++plane)
            for (int offset = 0; offset < 480 * 80; ++offset)
                vga.set_plane_byte(plane, static_cast<std::uint16_t>(offset),
                                   (colour >> plane & 1) ? 0xFF : 0x00);
    }

    SdlWindow window;
    std::unique_ptr<Presenter> presenter;
    Scheduler scheduler;
    Vga vga{scheduler};
    DisplayFrame display;
};

}  // namespace pc::host::testing
