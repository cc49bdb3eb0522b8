// The digital sound processor of a Sound Blaster 2.0 (DSP version 2.01) at its base port:
//   base + 0x06  write: reset (1 then 0; 0xAA is then ready to read)
//   base + 0x0A  read: data
//   base + 0x0C  read: write-buffer status (bit 7 clear = ready); write: command or data
//   base + 0x0E  read: data available (bit 7 set); also acknowledges the 8-bit interrupt
//
// Commands: 0x10 direct output of one byte; 0x14 8-bit single-cycle DMA output of
// (length - 1) low, high bytes at the sample rate; 0x40 time constant (rate = 1 000 000 /
// (256 - tc)); 0x80 silent block of (length - 1) low, high samples; 0xD0 halt and 0xD4
// continue a block; 0xD1 and 0xD3 speaker (output) on and off; 0xE0 returns its next byte
// inverted; 0xE1 returns the version 2, 1; 0xF2 raises the interrupt. Other commands are
// ignored.
//
// A DMA block takes one byte from the channel every sample period, the first one period
// after the command, and raises the interrupt with the last byte. When the channel is
// masked or has reached its terminal count the DSP waits, its request pending, as the card
// does: the block continues once the channel is unmasked. The interrupt line stays raised
// until the program reads base + 0x0E, so a second interrupt before that acknowledgement
// makes no new request.
//
// Interrupt line 2 of the ISA bus arrives at line 9 of a PC/AT (the second controller; the
// BIOS sends vector 0x71 on to vector 0x0A), so a card set to interrupt 2 raises line 9.
//
// After a reset the speaker output is off until command 0xD1. The output is the byte last
// converted, held until the next one (zero-order hold), 0x80 being silence; it is
// synthesised as band-limited steps through a one-pole low-pass of 8 kHz.
#pragma once

#include <cstdint>
#include <deque>
#include <span>

#include "platform/audio_source.h"
#include "platform/band_limited_steps.h"
#include "platform/dma8237.h"
#include "platform/io_device.h"
#include "platform/machine_config.h"
#include "platform/scheduler.h"

namespace pc {

class EventLog;
class PortBus;

class SoundBlasterDsp : public IoDevice, public AudioSource, public DmaRequester {
  public:
    static constexpr std::uint8_t kResetAnswer = 0xAA;
    static constexpr std::uint8_t kVersionMajor = 2;
    static constexpr std::uint8_t kVersionMinor = 1;
    static constexpr std::uint8_t kDefaultTimeConstant = 156;  // 10 000 Hz
    static constexpr double kOutputLowpassHz = 8000.0;

    SoundBlasterDsp(Scheduler& scheduler, Dma8237& dma, InterruptLine& irq, EventLog& log,
                    const MachineConfig& config);

    // Claims base + 6, + 0x0A, + 0x0C and + 0x0E.
    void attach(PortBus& bus);

    std::uint8_t in(std::uint16_t port) override;
    void out(std::uint16_t port, std::uint8_t value) override;

    // The interrupt controller line of a card set to ISA interrupt `irq`.
    static int interrupt_line(int irq) { return irq == 2 ? 9 : irq; }
    int line() const { return line_; }

    // A DMA or silent block has been started and has not ended.
    bool busy() const { return block_ != Block::kNone; }
    bool speaker_on() const { return speaker_; }
    std::uint8_t dac() const { return dac_; }
    Time sample_period() const { return (256 - time_constant_) * kMicrosecond; }

    void render(Time until, std::span<float> out) override;
    void discard(Time until, std::size_t count) override;
    void set_quiet(bool quiet) override { steps_.set_quiet(quiet); }
    void dma_unmasked(Time t) override;

  private:
    enum class Block { kNone, kDma, kSilent };

    static void on_tick(void* self, Time when);
    void tick(Time t);
    void write_byte(Time t, std::uint8_t value);
    void execute(Time t);
    void start_block(Time t, Block kind, int length);
    void finish_block(Time t);
    void raise_interrupt(Time t);
    void lower_interrupt();
    void reset(Time t);
    void set_dac(Time t, std::uint8_t value);
    void update_output(Time t);

    Scheduler& scheduler_;
    Dma8237& dma_;
    InterruptLine& irq_;
    EventLog& log_;
    std::uint16_t base_;
    int dma_channel_;
    int line_;
    int slot_;

    // Command being received: its code and the data bytes still expected.
    std::uint8_t command_ = 0;
    int args_needed_ = 0;
    int args_have_ = 0;
    std::uint8_t args_[2] = {};

    std::deque<std::uint8_t> output_;  // bytes waiting at base + 0x0A
    std::uint8_t last_read_ = 0xFF;
    bool reset_held_ = false;
    bool irq_raised_ = false;
    bool speaker_ = false;
    std::uint8_t time_constant_ = kDefaultTimeConstant;

    Block block_ = Block::kNone;
    int remaining_ = 0;     // samples of the block still to come
    bool paused_ = false;   // halted by 0xD0
    bool stalled_ = false;  // waiting for the DMA channel
    std::uint8_t dac_ = 0x80;
    BandLimitedSteps steps_;
};

}  // namespace pc
