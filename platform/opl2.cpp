/*
 * Emulates the sound chip behind its ports, working out timers and samples on demand. A register
 * write first synthesizes the samples due before it and then changes the chip, so that it takes
 * effect at its own time. pending_ holds the samples from pending_first_ up to generated_;
 * render() takes them out kMixDelay samples late, and discard() moves the same positions on
 * without making sound.
 */
#include "platform/opl2.h"

#include <algorithm>
#include <cstdlib>

#include "platform/event_log.h"
#include "platform/port_bus.h"

extern "C" {
#include <adplug/nukedopl.h>
}

namespace pc {

void Opl2::ChipDeleter::operator()(_opl3_chip* chip) const {
    delete chip;
}

Opl2::Opl2(Scheduler& scheduler, EventLog& log, std::uint16_t card_base)
    : scheduler_(scheduler), log_(log), card_base_(card_base), chip_(new opl3_chip{}) {
    OPL3_Reset(chip_.get(), kMixRate);
    timer1_.step = kTimer1Step;
    timer2_.step = kTimer2Step;
}

Opl2::~Opl2() = default;

// Three port pairs reach one chip and share its address latch. in() and out() look just at the low
// bit: even is address and status, odd is data.
void Opl2::attach(PortBus& bus) {
    for (std::uint16_t p : {card_base_, static_cast<std::uint16_t>(card_base_ + 8), kAdlibPort}) {
        bus.claim(p, static_cast<std::uint16_t>(p + 1), this);
    }
}

std::uint8_t Opl2::in(std::uint16_t port) {
    if ((port & 1) == 0) return status();
    return 0xFF;  // the data port cannot be read
}

void Opl2::out(std::uint16_t port, std::uint8_t value) {
    if ((port & 1) == 0) {
        address_ = value;
    } else {
        write_register(scheduler_.now(), address_, value);
    }
}

std::uint8_t Opl2::status() {
    // No event is scheduled for an overflow, so the flags must be brought up to date before they
    // are read.
    update_timers(scheduler_.now());
    std::uint8_t s = kStatusOpl2;
    if (timer1_.flag) s |= 0x40;
    if (timer2_.flag) s |= 0x20;
    if (timer1_.flag || timer2_.flag) s |= 0x80;
    return s;
}

// Catches up in one step however much time has passed. With period 80, next_overflow 100 and t
// 270, the next overflow becomes 100 + (170 / 80 + 1) * 80 = 340. A masked timer keeps its rhythm
// but does not set its flag.
void Opl2::update_timer(Timer& timer, Time t) {
    if (!timer.running || timer.next_overflow > t) return;
    if (!timer.masked) timer.flag = true;
    const Time period = timer.period();
    timer.next_overflow += ((t - timer.next_overflow) / period + 1) * period;
}

void Opl2::update_timers(Time t) {
    update_timer(timer1_, t);
    update_timer(timer2_, t);
}

void Opl2::write_timer_control(Time t, std::uint8_t value) {
    if (value & 0x80) {  // reset the flags; the other bits are ignored
        timer1_.flag = false;
        timer2_.flag = false;
        return;
    }
    timer1_.masked = (value & 0x40) != 0;
    timer2_.masked = (value & 0x20) != 0;
    for (auto [timer, start] :
         {std::pair{&timer1_, (value & 0x01) != 0}, std::pair{&timer2_, (value & 0x02) != 0}}) {
        // A start bit written again while the timer runs leaves its phase alone.
        if (start && !timer->running) timer->next_overflow = t + timer->period();
        timer->running = start;
    }
}

// For 0xBD, the rhythm mode bit 0x20 counts as a key-on when at least one of the five drum bits is
// set with it.
bool Opl2::key_on_write(std::uint8_t reg, std::uint8_t value) const {
    if (reg >= 0xB0 && reg <= 0xB8) return (value & 0x20) != 0;
    if (reg == 0xBD) return (value & 0x20) != 0 && (value & 0x1F) != 0;
    return false;
}

bool Opl2::any_key_on() const {
    for (int r = 0xB0; r <= 0xB8; ++r) {
        if (regs_[r] & 0x20) return true;
    }
    return key_on_write(0xBD, regs_[0xBD]);
}

void Opl2::write_chip(std::uint16_t reg, std::uint8_t value) {
    OPL3_WriteReg(chip_.get(), reg, value);
}

void Opl2::write_register(Time t, std::uint8_t reg, std::uint8_t value) {
    if (log_.enabled()) log_.log(t, "opl %02x %02x", reg, value);
    // Every sample before the write is made with the old registers.
    synthesize_to(mix_position(t).sample + 1);

    const std::uint8_t old = regs_[reg];
    regs_[reg] = value;
    switch (reg) {
        case 0x02:
        case 0x03:
            // Overflows up to t are settled with the old preset. The period in progress also ends
            // as planned, since next_overflow is not touched.
            update_timers(t);
            (reg == 0x02 ? timer1_ : timer2_).preset = value;
            return;
        case 0x04:
            update_timers(t);
            write_timer_control(t, value);
            return;
        default:
            break;
    }
    if (key_on_write(reg, value)) live_ = true;

    // While bit 0x20 of register 0x01 is clear the chip is given waveform 0, but regs_ keeps what
    // the program wrote, so setting the bit later brings the chosen waveforms back.
    const bool waveforms = (regs_[0x01] & 0x20) != 0;
    if (reg >= 0xE0 && reg <= 0xF5) {
        write_chip(reg, waveforms ? value : 0);
        return;
    }
    write_chip(reg, value);
    if (reg == 0x01 && ((old ^ value) & 0x20)) {
        for (int r = 0xE0; r <= 0xF5; ++r) {
            write_chip(static_cast<std::uint16_t>(r), waveforms ? regs_[r] : 0);
        }
    }
}

// generated_ does not move back, so samples already made past native_end are thrown away too and
// later play as silence.
void Opl2::drop_to(std::int64_t native_end) {
    generated_ = std::max(generated_, native_end);
    pending_.clear();
    pending_first_ = generated_;
}

void Opl2::synthesize_to(std::int64_t native_end) {
    if (native_end <= generated_) return;
    if (!synthesis_) {  // nobody listens: the samples are dropped unmade
        drop_to(native_end);
        return;
    }
    const auto count = static_cast<std::size_t>(native_end - generated_);
    const std::size_t at = pending_.size();
    pending_.resize(at + count, 0.0f);
    if (live_) {
        std::int16_t frame[2];
        for (std::size_t i = 0; i < count; ++i) {
            OPL3_Generate(chip_.get(), frame);
            pending_[at + i] = frame[0] * (1.0f / 32768.0f);
            silent_run_ = std::abs(frame[0]) <= kSilentLevel ? silent_run_ + 1 : 0;
        }
        // After kMixRate quiet samples in a row with no key on, the chip is no longer run and new
        // samples stay zero until the next key-on write sets live_ again.
        if (silent_run_ >= kMixRate && !any_key_on()) live_ = false;
    }
    generated_ = native_end;
}

void Opl2::render(Time, std::span<float> out) {
    const std::int64_t first = mixed_ - kMixDelay;  // native index of out[0]
    const std::int64_t end = first + static_cast<std::int64_t>(out.size());
    synthesize_to(end);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::int64_t m = first + static_cast<std::int64_t>(i);
        const std::int64_t k = m - pending_first_;
        out[i] = (k >= 0 && k < static_cast<std::int64_t>(pending_.size())) ? pending_[k] : 0.0f;
    }
    // Removes what lies before end: with pending_first_ 60, 50 samples held and end 100, 40 are
    // erased and pending_first_ becomes 100. Samples made beyond end wait for the next call.
    const std::int64_t used = std::clamp<std::int64_t>(end - pending_first_, 0,
                                                       static_cast<std::int64_t>(pending_.size()));
    pending_.erase(pending_.begin(), pending_.begin() + used);
    pending_first_ += used;
    mixed_ += static_cast<std::int64_t>(out.size());
}

void Opl2::discard(Time, std::size_t count) {
    mixed_ += static_cast<std::int64_t>(count);
    drop_to(mixed_ - kMixDelay);
}

}  // namespace pc
