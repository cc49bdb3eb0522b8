// The machine's core loop with the timer interrupting 10 thousand times a second and the
// display retracing 60 times a second (the frame hook runs, the audio is rendered), for 60
// virtual seconds: a program that idles, one that polls the status register for each
// retrace, and one that halts until crates-like timer services have counted enough ticks.
// Goal: under 60 ms of wall time for the minute.
#include <benchmark/benchmark.h>

#include "platform/machine.h"
#include "platform/pc.h"

namespace {

volatile std::uint16_t g_ms_ticks = 0;
volatile std::uint16_t g_phase = 0;

void timer_handler() {
    pc::outportb(0x20, 0x20);
    pc::enable();
    g_ms_ticks = static_cast<std::uint16_t>(g_ms_ticks + 1);
}

// Like crates' timer service: the end of interrupt first, then a counter and the retrace
// bit read from the status register.
void status_reading_handler() {
    pc::outportb(0x20, 0x20);
    g_ms_ticks = static_cast<std::uint16_t>(g_ms_ticks + 1);
    g_phase = static_cast<std::uint16_t>(g_phase + 1);
    if (pc::inportb(0x3DA) & 0x08) g_phase = 0;
}

// A fresh machine whose timer calls `handler` every `divisor` input clocks, running the
// foreground `loop` for 60 virtual seconds, as many times as the benchmark asks.
template <typename Loop>
void minute_at(benchmark::State& state, pc::Isr handler, std::uint8_t divisor, Loop loop) {
    for (auto _ : state) {
        pc::MachineConfig config;
        config.current_dir = ".";
        pc::Machine m(config);
        pc::MachineScope scope(m);
        pc::setvect(0x08, handler);
        pc::disable();
        pc::outportb(0x43, 0x34);
        pc::outportb(0x40, divisor);
        pc::outportb(0x40, 0);
        pc::enable();
        while (m.now() < 60 * pc::kSecond) loop();
        benchmark::DoNotOptimize(g_ms_ticks);
    }
    state.SetLabel("60 virtual seconds");
}

void BM_IdleMinuteAt10kHz(benchmark::State& state) {
    minute_at(state, &timer_handler, 116, [] { pc::idle(); });
}
BENCHMARK(BM_IdleMinuteAt10kHz)->Unit(benchmark::kMillisecond);

// A foreground loop that waits for each retrace by polling the status register, as the
// programs' frame clocks do.
void BM_PollRetraceMinuteAt10kHz(benchmark::State& state) {
    minute_at(state, &timer_handler, 116, [] {
        while (pc::inportb(0x3DA) & 0x08) {
        }
        while (!(pc::inportb(0x3DA) & 0x08)) {
        }
    });
}
BENCHMARK(BM_PollRetraceMinuteAt10kHz)->Unit(benchmark::kMillisecond);

// crates' timer rate (10 198 Hz) and a foreground loop that halts until the counter has
// moved on, as crates' frame step waits.
void BM_WaitForTicksMinuteAt10kHz(benchmark::State& state) {
    minute_at(state, &status_reading_handler, 117, [] {
        g_ms_ticks = 0;
        while (g_ms_ticks < 100) pc::idle();
    });
}
BENCHMARK(BM_WaitForTicksMinuteAt10kHz)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
