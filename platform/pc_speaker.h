// The PC speaker: a cone driven by the output of timer channel 2 AND bit 1 of port 0x61
// (bit 0 of that port is the channel's gate, handled by the timer itself).
//
// The cone is either pushed (level 1) or released (level 0). Every change of the level is
// synthesised as a band-limited step at its exact virtual time; a steady tone is not
// stored edge by edge but generated analytically from the channel's divisor and origin up
// to the time rendered. Channel 2 in mode 3 is a square wave, high for ceil(d/2) and low
// for floor(d/2) input clocks; mode 2 drops low for one clock per period. A wave above
// 49.7 kHz (divisor below 24) lies entirely above the synthesis band and is replaced by
// its mean level. The one-shot modes (0, 1, 4, 5) are not tones: their output is taken as
// high. A gentle one-pole low-pass (6 kHz) stands for the small cone.
#pragma once

#include <cstdint>
#include <span>

#include "platform/audio_source.h"
#include "platform/band_limited_steps.h"
#include "platform/pit8253.h"

namespace pc {

class EventLog;

class PcSpeaker : public AudioSource {
  public:
    static constexpr std::uint32_t kMeanBelowDivisor = 24;
    static constexpr double kConeLowpassHz = 6000.0;
    // Tones outside this range are not reported as sounding.
    static constexpr double kAudibleLowHz = 20.0;
    static constexpr double kAudibleHighHz = 20000.0;

    PcSpeaker(EventLog& log, const PitChannel& channel2);

    void channel2_changed(Time t, const PitChannel& ch);
    void port61_written(Time t, std::uint8_t value);

    // Gate and data on with channel 2 playing an audible tone.
    bool sounding() const;
    // The tone now sounding in Hz, 0 when none.
    int tone_hz() const;

    void render(Time until, std::span<float> out) override;
    void discard(Time until, std::size_t count) override;
    void set_quiet(bool quiet) override { steps_.set_quiet(quiet); }

  private:
    struct Wave {
        enum class Kind { kConstant, kPulses } kind = Kind::kConstant;
        double level = 0.0;  // kConstant
        Time origin = 0;     // kPulses: high for `high` clocks, then low, every `period`
        std::int64_t period = 0;
        std::int64_t high = 0;
    };

    Wave current_wave() const;
    // Emits the edges of the current wave in (emitted_, t].
    void advance(Time t);
    void changed(Time t);
    static double level_at(const Wave& w, Time t);

    EventLog& log_;
    PitChannel channel_;
    bool data_ = false;
    Wave wave_;
    Time emitted_ = 0;
    int logged_hz_ = 0;
    BandLimitedSteps steps_;
};

}  // namespace pc
