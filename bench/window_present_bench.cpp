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
#include "varied_picture.h"

namespace {

using pc::host::ScalingMode;

// A window of state.range(0) x state.range(1) on the dummy driver with the surface
// presenter for the scaling state.range(2), and the varied picture in the display frame,
// converted whole. `ready` is false (the benchmark skipped) when no window surface opened.
struct Scene {
    explicit Scene(benchmark::State& state)
        : scaling(static_cast<ScalingMode>(state.range(2))), vga(scheduler) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("bench", 0, 0, static_cast<int>(state.range(0)),
                                  static_cast<int>(state.range(1)), 0);
        presenter = pc::host::SurfacePresenter::open(window, scaling);
        if (!presenter) {
            state.SkipWithError("no window surface");
            return;
        }
        ready = true;
        fill_picture(vga);
        display.refresh(vga);
        state.SetLabel(scaling == ScalingMode::integer ? "integer" : "sharp");
    }
    ~Scene() {
        presenter.reset();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    ScalingMode scaling;
    SDL_Window* window = nullptr;
    std::unique_ptr<pc::host::SurfacePresenter> presenter;
    bool ready = false;
    pc::Scheduler scheduler;
    pc::Vga vga;
    pc::host::DisplayFrame display;
};

// A whole frame drawn afresh (what a resize, an uncovered window or a fade costs).
void BM_PresentWhole(benchmark::State& state) {
    Scene scene(state);
    if (!scene.ready) return;
    const pc::host::FrameChanges changes = scene.display.take_changes();
    for (auto _ : state) scene.presenter->present(scene.display, changes, true);
}

// A band of 110 rows in which 28 pixels of each changed, as in a game of shooter.
void BM_PresentBand(benchmark::State& state) {
    Scene scene(state);
    if (!scene.ready) return;
    scene.presenter->present(scene.display, scene.display.take_changes(), true);
    pc::host::FrameChanges changes;
    for (int row = 200; row < 310; ++row) changes.rows.set(row, 300, 328);
    for (auto _ : state) scene.presenter->present(scene.display, changes, false);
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
