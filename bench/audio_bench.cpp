// The whole audio path for one virtual minute, rendered headless as the machine does it
// (render_until at every display frame): a speaker tune stepping like sound()/nosound(),
// a 5 000-byte DMA sample on the Sound Blaster every second, and FM music with a note
// change on all nine voices every 100 ms, mixed, resampled to 48 kHz and sent to a sink.
// Goal: a virtual minute in at most 1.2 s of wall time (50 times faster than real time).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/machine_config.h"
#include "tests/platform/audio_test_rig.h"

namespace {

using namespace pc;

// Stands in for a sound card: nothing is played, the samples are only counted and summed, so the
// benchmark times the audio path and not an output device.
class CountingSink : public AudioSink {
  public:
    void write(std::span<const std::int16_t> samples) override {
        frames += samples.size();
        // The cast sign-extends and the sum wraps modulo 2^32, so a sample of -1 adds 0xFFFFFFFF,
        // which takes 1 away.
        for (std::int16_t s : samples) checksum += static_cast<std::uint32_t>(s);
    }
    std::size_t frames = 0;
    std::uint32_t checksum = 0;
};

// The rig of the sound device tests, without their collecting sink and event log.
struct Pc {
    Pc() : rig(MachineConfig{}, false, false) {
        rig.audio->set_sink(&sink);
        for (int i = 0; i < 5000; ++i) {
            rig.memory.data()[0x30000 + i] = static_cast<std::uint8_t>(128 + ((i * 13) % 97) - 48);
        }
    }
    void fm(std::uint8_t reg, std::uint8_t value) {
        rig.bus.out(0x388, reg);
        rig.bus.out(0x389, value);
    }

    test::AudioRig rig;
    CountingSink sink;
};

// Register offset of the first operator of each FM channel; the second lies 3 higher, so channel 3
// uses 0x08 and 0x0B.
constexpr std::array<std::uint16_t, 9> kOperator = {0x00, 0x01, 0x02, 0x08, 0x09,
                                                    0x0A, 0x10, 0x11, 0x12};
constexpr std::array<std::uint16_t, 8> kTune = {523, 587, 659, 698, 784, 880, 988, 1047};
// Frequency numbers of twelve successive semitones. They need 10 bits, so the top two travel in
// the 0xB0 register beside the block (octave).
constexpr std::array<std::uint16_t, 12> kFnum = {0x158, 0x16D, 0x183, 0x19A, 0x1B2, 0x1CC,
                                                 0x1E7, 0x204, 0x223, 0x244, 0x266, 0x28B};

void run_minute(Pc& pc, bool with_fm) {
    const std::uint16_t sb = pc.rig.config.sb_port;
    pc.rig.bus.out(sb + 6, 1);
    pc.rig.bus.out(sb + 6, 0);
    pc.rig.bus.in(sb + 0x0A);
    pc.rig.bus.out(sb + 0x0C, 0xD1);
    pc.fm(0x01, 0x20);
    for (int ch = 0; ch < 9; ++ch) {
        const std::uint16_t m = kOperator[ch];
        const std::uint16_t c = m + 3;
        for (auto [r, v] : {std::pair{0x20 + m, 0x21},
                            {0x20 + c, 0x21},
                            {0x40 + m, 0x1A},
                            {0x40 + c, 0x04},
                            {0x60 + m, 0xF3},
                            {0x60 + c, 0xF2},
                            {0x80 + m, 0x54},
                            {0x80 + c, 0x46},
                            {0xC0 + ch, 0x06}}) {
            pc.fm(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(v));
        }
    }

    int note = 0;
    for (std::int64_t frame = 1; frame <= 60 * 60; ++frame) {
        const Time t = cycles_to_time(frame, 60);
        pc.rig.run_until(t);
        if (frame % 2 == 0) {  // a tune step: a short note, then a silent step
            if (frame % 4 == 0) {
                const std::uint16_t d =
                    static_cast<std::uint16_t>(1193182 / kTune[(frame / 4) % 8]);
                pc.rig.bus.out(0x43, 0xB6);
                pc.rig.bus.out(0x42, static_cast<std::uint8_t>(d));
                pc.rig.bus.out(0x42, static_cast<std::uint8_t>(d >> 8));
                pc.rig.port61(0x03);
            } else {
                pc.rig.port61(0x00);
            }
        }
        if (frame % 60 == 1) {  // a 5 000-byte sample at 10 kHz every second
            for (auto [p, v] : {std::pair{0x0A, 0x05},
                                {0x0C, 0},
                                {0x0B, 0x49},
                                {0x02, 0},
                                {0x02, 0},
                                {0x83, 3},
                                {0x03, 0x87},
                                {0x03, 0x13},
                                {0x0A, 0x01}}) {
                pc.rig.bus.out(static_cast<std::uint16_t>(p), static_cast<std::uint8_t>(v));
            }
            for (std::uint8_t v : {0x40, 156, 0x14, 0x87, 0x13}) pc.rig.bus.out(sb + 0x0C, v);
            pc.rig.bus.in(sb + 0x0E);
        }
        if (with_fm && frame % 6 == 0) {  // every 100 ms a new chord on the nine voices
            for (int ch = 0; ch < 9; ++ch) {
                const int n = (note + ch * 4) % 36;
                const std::uint16_t f = kFnum[n % 12];
                const int block = 3 + n / 12;
                pc.fm(static_cast<std::uint8_t>(0xB0 + ch),
                      static_cast<std::uint8_t>(block << 2 | f >> 8));
                pc.fm(static_cast<std::uint8_t>(0xA0 + ch), static_cast<std::uint8_t>(f));
                pc.fm(static_cast<std::uint8_t>(0xB0 + ch),
                      static_cast<std::uint8_t>(0x20 | block << 2 | f >> 8));
            }
            ++note;
        }
        pc.rig.audio->render_until(t);
    }
    pc.rig.audio->flush();
}

void BM_AudioPathOneMinute(benchmark::State& state) {
    const bool with_fm = state.range(0) != 0;
    std::size_t frames = 0;
    for (auto _ : state) {
        Pc pc;
        run_minute(pc, with_fm);
        frames = pc.sink.frames;
        benchmark::DoNotOptimize(pc.sink.checksum);
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["virtual_s"] = 60;
    // The rate divides virtual seconds by elapsed time, which UseRealTime makes wall time: 1.2 s
    // for one minute gives 50.
    state.counters["x_realtime"] = benchmark::Counter(
        60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AudioPathOneMinute)
    ->ArgName("fm")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
