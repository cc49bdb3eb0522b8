// Cost of the window surface presenter drawing a whole frame (a repaint: bars and picture)
// on SDL's dummy video driver, whose window surface is plain memory: whole-number scaling
// beside sharp scaling in windows of the same size, and a frame of a game where a band of
// rows changed in part.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "host/core/display_frame.h"
#include "host/window/surface_presenter.h"
#include "platform/scheduler.h"
#include "platform/vga.h"

namespace {

using pc::host::ScalingMode;

// Mode 0x12 with every visible byte of every plane holding a varied pattern.
void fill_picture(pc::Vga& vga) {
    vga.set_mode(pc::Vga::kModeGraphics);
    std::uint32_t x = 12345;
    for (int p = 0; p < pc::Vga::kPlanes; ++p) {
        for (int offset = 0; offset < pc::Vga::kVisibleBytes; ++offset) {
            x = x * 1103515245u + 12345u;
            vga.set_plane_byte(p, static_cast<std::uint16_t>(offset),
                               static_cast<std::uint8_t>(x >> 16));
        }
    }
}

struct Window {
    Window(int w, int h, ScalingMode scaling) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("bench", 0, 0, w, h, 0);
        presenter = pc::host::SurfacePresenter::open(window, scaling);
    }
    ~Window() {
        presenter.reset();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Window* window = nullptr;
    std::unique_ptr<pc::host::SurfacePresenter> presenter;
};

// A whole frame drawn afresh (what a resize, an uncovered window or a fade costs).
void BM_PresentWhole(benchmark::State& state) {
    const auto scaling = static_cast<ScalingMode>(state.range(2));
    Window w(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), scaling);
    if (!w.presenter) {
        state.SkipWithError("no window surface");
        return;
    }
    pc::Scheduler scheduler;
    pc::Vga vga(scheduler);
    fill_picture(vga);
    pc::host::DisplayFrame display;
    display.refresh(vga);
    const pc::host::FrameChanges changes = display.take_changes();
    for (auto _ : state) w.presenter->present(display, changes, true);
    state.SetLabel(scaling == ScalingMode::integer ? "integer" : "sharp");
}

// A band of 110 rows in which 28 pixels of each changed, as in a game of shooter.
void BM_PresentBand(benchmark::State& state) {
    const auto scaling = static_cast<ScalingMode>(state.range(2));
    Window w(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), scaling);
    if (!w.presenter) {
        state.SkipWithError("no window surface");
        return;
    }
    pc::Scheduler scheduler;
    pc::Vga vga(scheduler);
    fill_picture(vga);
    pc::host::DisplayFrame display;
    display.refresh(vga);
    w.presenter->present(display, display.take_changes(), true);
    pc::host::FrameChanges changes;
    for (int row = 200; row < 310; ++row) changes.rows.set(row, 300, 328);
    for (auto _ : state) w.presenter->present(display, changes, false);
    state.SetLabel(scaling == ScalingMode::integer ? "integer" : "sharp");
}

constexpr auto kInteger = static_cast<std::int64_t>(ScalingMode::integer);
constexpr auto kSharp = static_cast<std::int64_t>(ScalingMode::sharp);

BENCHMARK(BM_PresentWhole)
    ->Args({1255, 700, kInteger})
    ->Args({1255, 700, kSharp})
    ->Args({1280, 1024, kInteger})
    ->Args({1920, 1080, kInteger})
    ->Args({1920, 1080, kSharp})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentBand)
    ->Args({1255, 700, kInteger})
    ->Args({1255, 700, kSharp})
    ->Args({1920, 1080, kInteger})
    ->Args({1920, 1080, kSharp})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
