// The machine's core loop: a program that idles through 60 virtual seconds while the timer
// interrupts 10 286 times a second and the display retraces 60 times a second (the frame
// hook runs, the audio is rendered). Goal: under 60 ms of wall time for the minute.
#include <benchmark/benchmark.h>

#include "platform/machine.h"
#include "platform/pc.h"

namespace {

volatile std::uint16_t g_ms_ticks = 0;

void timer_handler() {
    pc::outportb(0x20, 0x20);
    pc::enable();
    g_ms_ticks = static_cast<std::uint16_t>(g_ms_ticks + 1);
}

void BM_IdleMinuteAt10kHz(benchmark::State& state) {
    for (auto _ : state) {
        pc::MachineConfig config;
        config.current_dir = ".";
        pc::Machine m(config);
        pc::MachineScope scope(m);
        pc::setvect(0x08, &timer_handler);
        pc::disable();
        pc::outportb(0x43, 0x34);
        pc::outportb(0x40, 116);
        pc::outportb(0x40, 0);
        pc::enable();
        while (m.now() < 60 * pc::kSecond) pc::idle();
        benchmark::DoNotOptimize(g_ms_ticks);
    }
    state.SetLabel("60 virtual seconds");
}
BENCHMARK(BM_IdleMinuteAt10kHz)->Unit(benchmark::kMillisecond);

// A foreground loop that waits for each retrace by polling the status register, as the
// programs' frame clocks do, for 60 virtual seconds with the 10 kHz timer running.
void BM_PollRetraceMinuteAt10kHz(benchmark::State& state) {
    for (auto _ : state) {
        pc::MachineConfig config;
        config.current_dir = ".";
        pc::Machine m(config);
        pc::MachineScope scope(m);
        pc::setvect(0x08, &timer_handler);
        pc::outportb(0x43, 0x34);
        pc::outportb(0x40, 116);
        pc::outportb(0x40, 0);
        while (m.now() < 60 * pc::kSecond) {
            while (pc::inportb(0x3DA) & 0x08) {
            }
            while (!(pc::inportb(0x3DA) & 0x08)) {
            }
        }
    }
    state.SetLabel("60 virtual seconds");
}
BENCHMARK(BM_PollRetraceMinuteAt10kHz)->Unit(benchmark::kMillisecond);

// A handler like crates' timer service (the end of interrupt first, then a counter and the
// retrace bit read from the status register) at 10 198 Hz, and a foreground loop that
// halts until the counter reaches a value, as crates' frame step waits.
volatile std::uint16_t g_phase = 0;

void status_reading_handler() {
    pc::outportb(0x20, 0x20);
    g_ms_ticks = static_cast<std::uint16_t>(g_ms_ticks + 1);
    g_phase = static_cast<std::uint16_t>(g_phase + 1);
    if (pc::inportb(0x3DA) & 0x08) g_phase = 0;
}

void BM_WaitForTicksMinuteAt10kHz(benchmark::State& state) {
    for (auto _ : state) {
        pc::MachineConfig config;
        config.current_dir = ".";
        pc::Machine m(config);
        pc::MachineScope scope(m);
        pc::setvect(0x08, &status_reading_handler);
        pc::disable();
        pc::outportb(0x43, 0x34);
        pc::outportb(0x40, 117);
        pc::outportb(0x40, 0);
        pc::enable();
        while (m.now() < 60 * pc::kSecond) {
            g_ms_ticks = 0;
            while (g_ms_ticks < 100) pc::idle();
        }
    }
    state.SetLabel("60 virtual seconds");
}
BENCHMARK(BM_WaitForTicksMinuteAt10kHz)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
