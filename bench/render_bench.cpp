// Cost of presenting the VGA picture: a full conversion, an unchanged frame, and a plain
// copy of a whole RGBA frame for comparison.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/scheduler.h"
#include "platform/vga.h"
#include "platform/vga_renderer.h"
#include "varied_picture.h"

namespace {

// The varied picture, rendered once into a frame.
struct Rendered {
    Rendered() : vga(scheduler) {
        fill_picture(vga);
        renderer.render(vga, frame);
    }
    pc::Scheduler scheduler;
    pc::Vga vga;
    pc::VgaRenderer renderer;
    std::vector<std::uint32_t> frame = std::vector<std::uint32_t>(pc::VgaRenderer::kFramePixels);
};

void BM_RenderFrame(benchmark::State& state) {
    Rendered r;
    pc::Vga& vga = r.vga;
    std::uint8_t level = 0;
    for (auto _ : state) {
        // A shown colour changes each time, as in a fade: every row is converted again.
        level = static_cast<std::uint8_t>((level + 1) & 0x3F);
        vga.out(0x3C8, 0);
        vga.out(0x3C9, level);
        vga.out(0x3C9, level);
        vga.out(0x3C9, level);
        const bool changed = r.renderer.render(vga, r.frame);
        benchmark::DoNotOptimize(changed);
        benchmark::DoNotOptimize(r.frame.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(r.frame.size() * sizeof(std::uint32_t)));
}
BENCHMARK(BM_RenderFrame);

void BM_RenderUnchanged(benchmark::State& state) {
    Rendered r;
    for (auto _ : state) {
        const bool changed = r.renderer.render(r.vga, r.frame);
        benchmark::DoNotOptimize(changed);
        if (changed) state.SkipWithError("an unchanged picture was rendered");
    }
}
BENCHMARK(BM_RenderUnchanged);

void BM_CopyFrame(benchmark::State& state) {
    std::vector<std::uint32_t> source(pc::VgaRenderer::kFramePixels, 0xFF336699u);
    std::vector<std::uint32_t> target(pc::VgaRenderer::kFramePixels);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), target.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(target.data());
        // Makes the compiler treat the copied pixels as read, so it cannot drop the memcpy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(target.size() * sizeof(std::uint32_t)));
}
BENCHMARK(BM_CopyFrame);

}  // namespace

BENCHMARK_MAIN();
