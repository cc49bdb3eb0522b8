// A small emulated PC for the sound device tests: clock, interrupt controllers, memory,
// timer and the audio devices on one port bus, driven the way the machine drives them.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <span>
#include <utility>
#include <vector>

#include "platform/audio_devices.h"
#include "platform/audio_sink.h"
#include "platform/event_log.h"
#include "platform/machine_config.h"
#include "platform/memory.h"
#include "platform/opl2.h"
#include "platform/pic8259.h"
#include "platform/pit8253.h"
#include "platform/port_bus.h"
#include "platform/scheduler.h"

namespace pc::test {

class CollectingSink : public AudioSink {
  public:
    void write(std::span<const std::int16_t> samples) override {
        frames.insert(frames.end(), samples.begin(), samples.end());
    }
    std::vector<std::int16_t> frames;
};

// The rig collects what it renders in `sink` and keeps the event log's lines in `log`,
// unless told not to (a benchmark counts what comes out and logs nothing).
struct AudioRig {
    explicit AudioRig(MachineConfig cfg = {}, bool with_sink = true, bool with_log = true)
        : config(std::move(cfg)) {
        if (with_log) log.capture();
        bus.claim(0x40, 0x43, &pit);
        audio = std::make_unique<AudioDevices>(scheduler, memory, irq, log, pit, config);
        audio->attach(bus);
        if (with_sink) audio->set_sink(&sink);
    }

    // Runs every event up to t and moves the clock there.
    void run_until(Time t) {
        while (scheduler.run_next(t)) {
        }
        scheduler.set_now(t);
    }
    void wait(Time d) { run_until(scheduler.now() + d); }

    // A port access of the program: about a microsecond of bus time, then the access.
    void out(std::uint16_t port, std::uint8_t value) {
        wait(kMicrosecond);
        bus.out(port, value);
    }
    std::uint8_t in(std::uint16_t port) {
        wait(kMicrosecond);
        return bus.in(port);
    }
    // Port 0x61 as the machine handles it: bit 0 gates timer channel 2, and the audio
    // devices see the whole byte.
    void port61(std::uint8_t value) {
        pit.set_gate2((value & 1) != 0);
        audio->port61_written(scheduler.now(), value);
    }
    // Channel 2 in mode 3 with divisor d, as the run-time library's sound() does.
    void program_tone(std::uint16_t divisor) {
        out(0x43, 0xB6);
        out(0x42, static_cast<std::uint8_t>(divisor));
        out(0x42, static_cast<std::uint8_t>(divisor >> 8));
    }
    // Runs to t and renders the audio up to it.
    void render_until(Time t) {
        run_until(t);
        audio->render_until(t);
    }

    MachineConfig config;
    Scheduler scheduler;
    Pic8259Pair pic;
    PicInterruptLine irq{pic};
    Memory memory;
    EventLog log;
    Pit8253 pit{scheduler, irq, log};
    PortBus bus;
    CollectingSink sink;
    std::unique_ptr<AudioDevices> audio;
};

// Records every line raised, with its time.
struct RecordingLine : InterruptLine {
    explicit RecordingLine(Scheduler& s) : scheduler(s) {}
    void raise(int line) override { raised.push_back({line, scheduler.now()}); }
    struct Raise {
        int line;
        Time when;
    };
    Scheduler& scheduler;
    std::vector<Raise> raised;
};

inline double rms(std::span<const float> x) {
    double s = 0.0;
    for (float v : x) s += static_cast<double>(v) * v;
    return x.empty() ? 0.0 : std::sqrt(s / static_cast<double>(x.size()));
}

inline std::vector<float> to_float(std::span<const std::int16_t> x) {
    std::vector<float> out(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) out[i] = x[i] / 32768.0f;
    return out;
}

// Frequency from the rising zero crossings (linearly interpolated) of a signal at `rate`.
inline double zero_crossing_hz(std::span<const float> x, double rate) {
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    for (std::size_t i = 1; i < x.size(); ++i) {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f) {
            const double at = (i - 1) + x[i - 1] / static_cast<double>(x[i - 1] - x[i]);
            if (first < 0.0) first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2) return 0.0;
    return (crossings - 1) * rate / (last - first);
}

// Amplitude of the sine at frequency f in the signal (Goertzel over a Hann window).
inline double tone_amplitude(std::span<const float> x, double f, double rate) {
    const double w = 2.0 * std::numbers::pi * f / rate;
    const double c = 2.0 * std::cos(w);
    const double n = static_cast<double>(x.size());
    double s1 = 0.0;
    double s2 = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double hann = 1.0 - std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / n);
        const double s0 = x[i] * hann + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / n;
}

// One sustained sine voice on channel 0, not keyed on yet: the modulator silent, the
// carrier at full level, F-number 0x244 (with block 4: 439.99 Hz).
inline void sine_voice(Opl2& opl, Time t) {
    for (auto [r, v] : std::vector<std::pair<std::uint8_t, std::uint8_t>>{{0x20, 0x21},
                                                                          {0x23, 0x21},
                                                                          {0x40, 0x3F},
                                                                          {0x43, 0x00},
                                                                          {0x60, 0xF0},
                                                                          {0x63, 0xF0},
                                                                          {0x80, 0x0F},
                                                                          {0x83, 0x0F},
                                                                          {0xC0, 0x00},
                                                                          {0xA0, 0x44}}) {
        opl.write_register(t, r, v);
    }
}

}  // namespace pc::test
