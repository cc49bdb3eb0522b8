#include "platform/pit8253.h"

#include "platform/event_log.h"
#include "platform/pic8259.h"

namespace pc {

Pit8253::Pit8253(Scheduler& scheduler, InterruptLine& irq, EventLog& log)
    : scheduler_(scheduler), irq_(irq), pic_(irq.controller()), log_(log) {
    // The slot must exist before reset(), which schedules channel 0 on it.
    slot_ = scheduler_.add_slot(&Pit8253::on_tick, this);
    reset();
}

void Pit8253::reset() {
    for (auto& c : ch_) c = PitChannel{};
    ch_[2].gate = false;
    ch_[0].running = true;
    ch_[0].origin = scheduler_.now();
    start_periods0();
}

void Pit8253::start_periods0() {
    // The period is kept as whole time units plus a remainder in 1/kPitHz units, so rounding does
    // not add up. With a 1193182 Hz clock and picosecond time, divisor 1 gives 838095 and
    // remainder 131710, and the tenth period carries one extra picosecond.
    const std::int64_t period = static_cast<std::int64_t>(ch_[0].divisor) * kSecond;
    step_ = period / kPitHz;
    step_remainder_ = period % kPitHz;
    elapsed_ = step_;
    remainder_ = step_remainder_;
    scheduler_.schedule(slot_, next_period_end());
}

void Pit8253::on_tick(void* self, Time when) {
    static_cast<Pit8253*>(self)->tick(when);
}

// Channel 0 reaches the end of a period: its output rises and requests line 0.
void Pit8253::tick(Time) {
    PitChannel& c = ch_[0];
    if (!c.running) return;
    if (pic_) {
        pic_->request(0);
    } else {
        irq_.raise(0);
    }
    elapsed_ += step_;
    remainder_ += step_remainder_;
    // Both terms are below kPitHz, so one subtraction brings the sum back into range.
    if (remainder_ >= kPitHz) {
        remainder_ -= kPitHz;
        ++elapsed_;
    }
    scheduler_.schedule(slot_, next_period_end());
}

void Pit8253::start_channel(int i) {
    PitChannel& c = ch_[i];
    c.running = true;
    // Counting begins with the next input clock after the count is loaded.
    c.origin = scheduler_.now();
    if (i == 0) {
        // A new count restarts the period at once; the period in progress is not finished first.
        start_periods0();
        log_.log(scheduler_.now(), "pit0 divisor %u", c.divisor);
    } else if (i == 2) {
        log_.log(scheduler_.now(), "pit2 divisor %u", c.divisor);
        notify2();
    }
}

std::uint16_t Pit8253::current_count(int i) const {
    const PitChannel& c = ch_[i];
    if (!c.running) return static_cast<std::uint16_t>(c.divisor);
    const std::int64_t elapsed = time_to_cycles(scheduler_.now() - c.origin, kPitHz);
    std::int64_t step = 1;
    // The square wave counts down by two and so runs through the divisor twice per period. With
    // divisor 1000 after 600 clocks, mode 3 reads 800 where the other modes read 400.
    if (c.mode == 3) step = 2;
    const std::int64_t left = c.divisor - (elapsed * step) % c.divisor;
    return static_cast<std::uint16_t>(left);
}

std::uint8_t Pit8253::in(std::uint16_t port) {
    const int i = port & 3;
    if (i == 3) return 0xFF;
    PitChannel& c = ch_[i];
    const std::uint16_t v = c.latched ? c.latch : current_count(i);
    std::uint8_t out;
    if (c.access == 1) {
        out = static_cast<std::uint8_t>(v);
        c.latched = false;
    } else if (c.access == 2) {
        out = static_cast<std::uint8_t>(v >> 8);
        c.latched = false;
    } else {
        out = c.read_high_next ? static_cast<std::uint8_t>(v >> 8) : static_cast<std::uint8_t>(v);
        // The latch is held until its high byte is read: 0x1234 gives 0x34, then 0x12, and the
        // next read sees the live count again.
        if (c.read_high_next) c.latched = false;
        c.read_high_next = !c.read_high_next;
    }
    return out;
}

void Pit8253::out(std::uint16_t port, std::uint8_t value) {
    const int i = port & 3;
    if (i == 3) {
        const int sel = value >> 6;
        if (sel == 3) return;  // read-back command (8254) not used
        PitChannel& c = ch_[sel];
        const int access = (value >> 4) & 3;
        if (access == 0) {  // counter latch
            c.latch = current_count(sel);
            c.latched = true;
            c.read_high_next = false;
            return;
        }
        c.access = static_cast<std::uint8_t>(access);
        c.mode = static_cast<std::uint8_t>((value >> 1) & 7);
        // Modes 6 and 7 are other codes for modes 2 and 3.
        if (c.mode > 5) c.mode = static_cast<std::uint8_t>(c.mode - 4);
        c.write_high_next = false;
        c.read_high_next = false;
        c.latched = false;
        // A control word stops the channel until its new count is written.
        c.running = false;
        // Without this the old period end would stay scheduled; no further interrupt is requested
        // until a new count is complete.
        if (sel == 0) scheduler_.cancel(slot_);
        if (sel == 2) notify2();
        return;
    }
    PitChannel& c = ch_[i];
    bool complete = false;
    if (c.access == 1) {
        c.pending = value;
        complete = true;
    } else if (c.access == 2) {
        c.pending = static_cast<std::uint16_t>(value << 8);
        complete = true;
    } else if (!c.write_high_next) {
        // The low byte only waits in pending, so a running channel keeps its old divisor until the
        // high byte arrives: 0xA9 and then 0x04 load 1193.
        c.pending = (c.pending & 0xFF00) | value;
        c.write_high_next = true;
    } else {
        c.pending = static_cast<std::uint16_t>((c.pending & 0x00FF) | (value << 8));
        c.write_high_next = false;
        complete = true;
    }
    if (complete) {
        c.divisor = c.pending == 0 ? 65536u : c.pending;
        start_channel(i);
    }
}

void Pit8253::set_gate2(bool gate) {
    PitChannel& c = ch_[2];
    // A write that leaves the gate as it was must not move the origin, or it would restart a tone
    // in mid-period.
    if (gate == c.gate) return;
    c.gate = gate;
    // A rising gate restarts the count in modes 1, 2, 3 and 5.
    if (gate) c.origin = scheduler_.now();
    notify2();
}

bool Pit8253::output2() const {
    const PitChannel& c = ch_[2];
    if (!c.running || !c.gate) return true;  // output idles high
    const std::int64_t elapsed = time_to_cycles(scheduler_.now() - c.origin, kPitHz);
    const std::int64_t pos = elapsed % c.divisor;
    // An odd divisor gives the extra clock to the high part: 5 is high for 3 clocks and low for 2.
    // PcSpeaker::current_wave splits the period the same way, so the two must change together.
    if (c.mode == 3) return pos < (c.divisor + 1) / 2;
    if (c.mode == 2) return pos != c.divisor - 1;
    return elapsed < c.divisor;
}

void Pit8253::notify2() {
    // The listener gets the channel as it stands now, so callers finish updating its fields first.
    if (listener_) listener_->channel2_changed(scheduler_.now(), ch_[2]);
}

}  // namespace pc
