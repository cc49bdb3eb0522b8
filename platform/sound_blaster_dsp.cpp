/*
 * Collects command bytes and their arguments from the write port, executes them, and plays blocks
 * in virtual time through one scheduler slot. Each tick handles one sample and schedules the next
 * until the count runs out, when the interrupt line goes up. A block can be halted by command or
 * stalled on its DMA channel; the two flags are independent, and the slot is pending only while
 * neither is set. Changes of the converter byte or the speaker switch go through update_output,
 * which feeds the steps that render reads.
 */
#include "platform/sound_blaster_dsp.h"

#include "platform/event_log.h"
#include "platform/port_bus.h"

namespace pc {

namespace {

// Data bytes that follow each command code.
int argument_count(std::uint8_t command) {
    switch (command) {
        case 0x10:
        case 0x40:
        case 0xE0:
            return 1;
        case 0x14:
        case 0x80:
            return 2;
        default:
            return 0;
    }
}

// The line falls: withdraws a request not yet acknowledged, where the interrupt line
// interface can tell the controller so.
template <typename Line>
void lower_line(Line& line, int n) {
    // This has to be a template: only there does if constexpr drop the call for a Line without
    // lower() instead of failing to compile.
    if constexpr (requires { line.lower(n); }) line.lower(n);
}

}  // namespace

SoundBlasterDsp::SoundBlasterDsp(Scheduler& scheduler, Dma8237& dma, InterruptLine& irq,
                                 EventLog& log, const MachineConfig& config)
    : scheduler_(scheduler),
      dma_(dma),
      irq_(irq),
      log_(log),
      base_(config.sb_port),
      dma_channel_(config.sb_dma & 3),
      line_(interrupt_line(config.sb_irq)) {
    slot_ = scheduler_.add_slot(&SoundBlasterDsp::on_tick, this);
    dma_.set_requester(dma_channel_, this);
    steps_.set_lowpass(kOutputLowpassHz);
}

void SoundBlasterDsp::attach(PortBus& bus) {
    for (int offset : {0x06, 0x0A, 0x0C, 0x0E}) {
        const auto port = static_cast<std::uint16_t>(base_ + offset);
        bus.claim(port, port, this);
    }
}

std::uint8_t SoundBlasterDsp::in(std::uint16_t port) {
    switch (port - base_) {
        case 0x0A:
            if (!output_.empty()) {
                last_read_ = output_.front();
                output_.pop_front();
            }
            // With nothing queued, a read repeats the last byte taken, even across a reset.
            return last_read_;
        case 0x0C:
            return 0x7F;  // always ready for the next byte
        case 0x0E:
            lower_interrupt();
            return output_.empty() ? 0x7F : 0xFF;
        default:
            return 0xFF;
    }
}

void SoundBlasterDsp::out(std::uint16_t port, std::uint8_t value) {
    const Time t = scheduler_.now();
    switch (port - base_) {
        case 0x06:
            if (value & 1) {
                reset(t);
                reset_held_ = true;
            } else if (reset_held_) {
                // Only the release of a held reset queues the answer; a 0 without a 1 before it
                // does nothing.
                reset_held_ = false;
                output_.push_back(kResetAnswer);
            }
            break;
        case 0x0C:
            log_.log(t, "dsp %02x", value);
            write_byte(t, value);
            break;
        default:
            break;
    }
}

// Drops the block, a half-received command, queued answers and the interrupt, but leaves the time
// constant as it was.
void SoundBlasterDsp::reset(Time t) {
    scheduler_.cancel(slot_);
    block_ = Block::kNone;
    paused_ = false;
    stalled_ = false;
    dma_.set_request(dma_channel_, false);
    command_ = 0;
    args_needed_ = 0;
    args_have_ = 0;
    output_.clear();
    lower_interrupt();
    speaker_ = false;
    dac_ = 0x80;
    update_output(t);
}

void SoundBlasterDsp::write_byte(Time t, std::uint8_t value) {
    if (reset_held_) return;
    if (args_needed_ > args_have_) {
        // While arguments are owed, a byte is data even if its value is also a command code.
        args_[args_have_++] = value;
        if (args_have_ == args_needed_) execute(t);
        return;
    }
    command_ = value;
    args_needed_ = argument_count(value);
    args_have_ = 0;
    if (args_needed_ == 0) execute(t);
}

void SoundBlasterDsp::execute(Time t) {
    // Low byte first, holding the length minus one: 0xFF, 0x01 gives 0x1FF + 1 = 512. Only the
    // two-argument commands use it; for the others args_ may still hold older bytes.
    const int length = (args_[0] | (args_[1] << 8)) + 1;
    args_needed_ = 0;
    args_have_ = 0;
    switch (command_) {
        case 0x10:
            set_dac(t, args_[0]);
            break;
        case 0x14:
            if (log_.enabled()) {
                log_.log(t, "dma%d start %05x %d", dma_channel_,
                         dma_.physical_address(dma_channel_), length);
            }
            start_block(t, Block::kDma, length);
            break;
        case 0x40:
            time_constant_ = args_[0];
            break;
        case 0x80:
            set_dac(t, 0x80);
            start_block(t, Block::kSilent, length);
            break;
        case 0xD0:
            if (busy() && !paused_) {
                paused_ = true;
                scheduler_.cancel(slot_);
            }
            break;
        case 0xD4:
            if (busy() && paused_) {
                paused_ = false;
                // A stalled block stays off the schedule here, since dma_unmasked restarts it.
                // Otherwise a full sample period passes before the next sample, wherever in its
                // period the halt fell.
                if (!stalled_) scheduler_.schedule(slot_, t + sample_period());
            }
            break;
        case 0xD1:
            speaker_ = true;
            update_output(t);
            break;
        case 0xD3:
            speaker_ = false;
            update_output(t);
            break;
        case 0xE0:
            output_.push_back(static_cast<std::uint8_t>(~args_[0]));
            break;
        case 0xE1:
            output_.push_back(kVersionMajor);
            output_.push_back(kVersionMinor);
            break;
        case 0xF2:
            raise_interrupt(t);
            break;
        default:
            break;  // not a command of this DSP
    }
}

void SoundBlasterDsp::start_block(Time t, Block kind, int length) {
    block_ = kind;
    remaining_ = length;
    paused_ = false;
    stalled_ = false;
    dma_.set_request(dma_channel_, false);
    // The default time constant 156 makes the period 256 - 156 = 100 microseconds.
    scheduler_.schedule(slot_, t + sample_period());
}

void SoundBlasterDsp::on_tick(void* self, Time when) {
    static_cast<SoundBlasterDsp*>(self)->tick(when);
}

void SoundBlasterDsp::tick(Time t) {
    if (block_ == Block::kNone || paused_) return;
    if (block_ == Block::kDma) {
        const auto byte = dma_.read_byte(dma_channel_);
        if (!byte) {  // the channel cannot serve the request: wait for it
            // Returning before the count goes down keeps remaining_ right: the sample that could
            // not be fetched is still owed.
            stalled_ = true;
            dma_.set_request(dma_channel_, true);
            return;
        }
        set_dac(t, *byte);
    }
    if (--remaining_ == 0) {
        finish_block(t);
        return;
    }
    scheduler_.schedule(slot_, t + sample_period());
}

void SoundBlasterDsp::dma_unmasked(Time t) {
    if (block_ != Block::kDma || !stalled_) return;
    stalled_ = false;
    dma_.set_request(dma_channel_, false);
    // The byte is overdue, so it is fetched at t and not a period later. During a halt only the
    // stall is cleared, and 0xD4 then schedules the block.
    if (!paused_) scheduler_.schedule(slot_, t);
}

void SoundBlasterDsp::finish_block(Time t) {
    // Cleared first, so busy() is already false when the interrupt is raised.
    block_ = Block::kNone;
    raise_interrupt(t);
}

void SoundBlasterDsp::raise_interrupt(Time t) {
    if (irq_raised_) return;  // the line is still up: no new edge
    irq_raised_ = true;
    log_.log(t, "sb irq %d", line_);
    irq_.raise(line_);
}

void SoundBlasterDsp::lower_interrupt() {
    if (!irq_raised_) return;
    irq_raised_ = false;
    lower_line(irq_, line_);
}

void SoundBlasterDsp::set_dac(Time t, std::uint8_t value) {
    dac_ = value;
    update_output(t);
}

void SoundBlasterDsp::update_output(Time t) {
    // 0x00 gives -1.0, 0x80 gives 0 and 0xFF gives 127/128. Switching the speaker off leaves dac_
    // alone, so 0xD1 brings its level back.
    const double level = speaker_ ? (static_cast<int>(dac_) - 0x80) / 128.0 : 0.0;
    steps_.set_level(t, level);
}

void SoundBlasterDsp::render(Time, std::span<float> out) {
    steps_.read(out);
}

void SoundBlasterDsp::discard(Time, std::size_t count) {
    steps_.skip(count);
}

}  // namespace pc
