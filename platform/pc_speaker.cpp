/*
 * Turns the state of timer channel 2 and the data bit of port 0x61 into level steps for the mixer.
 * Each change first emits the old wave's edges up to that moment, then works out a new wave from
 * the stored copy of the channel and jumps to its level. Rendering and discarding emit edges the
 * same way, and emitted_ marks how far this has gone, so that no edge is produced twice.
 */
#include "platform/pc_speaker.h"

#include <cmath>

#include "platform/event_log.h"

namespace pc {

PcSpeaker::PcSpeaker(EventLog& log, const PitChannel& channel2) : log_(log), channel_(channel2) {
    steps_.set_lowpass(kConeLowpassHz);
    wave_ = current_wave();
}

PcSpeaker::Wave PcSpeaker::current_wave() const {
    Wave w;
    if (!data_) return w;  // cone released
    w.level = 1.0;         // the timer output idles high
    const PitChannel& c = channel_;
    if (!c.running || !c.gate || (c.mode != 2 && c.mode != 3)) return w;
    const std::int64_t d = c.divisor;
    const std::int64_t high = c.mode == 3 ? (d + 1) / 2 : d - 1;
    // A divisor of 1 leaves no low part in mode 3 (high = 1) and no high part in mode 2 (high =
    // 0), so the level stays constant at 1.
    if (high <= 0 || high >= d) return w;
    if (d < kMeanBelowDivisor) {
        w.level = static_cast<double>(high) / static_cast<double>(d);
        return w;
    }
    w.kind = Wave::Kind::kPulses;
    w.origin = c.origin;
    w.period = d;
    w.high = high;
    return w;
}

namespace {

// The last timer input clock (counted from `origin`) at or before t. Clock n comes at
// origin + cycles_to_time(n), which rounds down to the picosecond.
std::int64_t clocks_at(Time origin, Time t) {
    // The conversion can come out one short when t is the rounded-down time of a clock. Without
    // the loop below, an edge emitted exactly at emitted_ would be found again by the next
    // advance.
    std::int64_t c = time_to_cycles(t - origin, kPitHz);
    while (origin + cycles_to_time(c + 1, kPitHz) <= t) ++c;
    return c;
}

}  // namespace

double PcSpeaker::level_at(const Wave& w, Time t) {
    if (w.kind == Wave::Kind::kConstant) return w.level;
    return clocks_at(w.origin, t) % w.period < w.high ? 1.0 : 0.0;
}

void PcSpeaker::advance(Time t) {
    if (t <= emitted_) return;
    if (wave_.kind == Wave::Kind::kPulses) {
        const std::int64_t c = clocks_at(wave_.origin, emitted_);
        const std::int64_t k = c / wave_.period;
        // The first edge after clock c: the fall of this period or the next rise.
        std::int64_t edge;
        bool rising;
        // With period 1193 and high 597, clock 1500 lies 307 clocks into period 1, so the next
        // edge is the fall at 1790; from clock 2000 it is the rise at 2386.
        if (c % wave_.period < wave_.high) {
            edge = k * wave_.period + wave_.high;
            rising = false;
        } else {
            edge = (k + 1) * wave_.period;
            rising = true;
        }
        for (;;) {
            const Time at = wave_.origin + cycles_to_time(edge, kPitHz);
            if (at > t) break;
            steps_.add_step(at, rising ? 1.0 : -1.0);
            edge += rising ? wave_.high : wave_.period - wave_.high;
            rising = !rising;
        }
    }
    emitted_ = t;
}

void PcSpeaker::changed(Time t) {
    advance(t);
    wave_ = current_wave();
    steps_.set_level(t, level_at(wave_, t));

    const int hz = tone_hz();
    if (hz != logged_hz_) {
        if (hz != 0) {
            log_.log(t, "speaker on %d", hz);
        } else {
            log_.log(t, "speaker off");
        }
        logged_hz_ = hz;
    }
}

void PcSpeaker::channel2_changed(Time t, const PitChannel& ch) {
    channel_ = ch;
    changed(t);
}

void PcSpeaker::port61_written(Time t, std::uint8_t value) {
    const bool data = (value & 0x02) != 0;
    if (data == data_) return;
    data_ = data;
    changed(t);
}

int PcSpeaker::tone_hz() const {
    const PitChannel& c = channel_;
    if (!data_ || !c.gate || !c.running || c.mode != 3) return 0;
    const double hz = static_cast<double>(kPitHz) / c.divisor;
    // Divisor 65536 gives about 18.2 Hz, so it is reported as 0 although its edges are still
    // synthesised.
    if (hz < kAudibleLowHz || hz > kAudibleHighHz) return 0;
    return static_cast<int>(std::lround(hz));
}

bool PcSpeaker::sounding() const {
    return tone_hz() != 0;
}

void PcSpeaker::render(Time until, std::span<float> out) {
    advance(until);
    steps_.read(out);
}

void PcSpeaker::discard(Time until, std::size_t count) {
    advance(until);
    steps_.skip(count);
}

}  // namespace pc
