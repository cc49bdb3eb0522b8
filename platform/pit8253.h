// The 8253/8254 programmable interval timer: 1 193 182 Hz input clock, port 0x43 control
// word, ports 0x40 and 0x42 for the counts of channel 0 (interrupt line 0) and channel 2
// (the speaker tone, gated by bit 0 of port 0x61). Channel 1 (memory refresh) is not
// modelled beyond storing its count.
#pragma once

#include <cstdint>

#include "platform/io_device.h"
#include "platform/scheduler.h"

namespace pc {

class EventLog;

struct PitChannel {
    std::uint8_t mode = 3;
    std::uint8_t access = 3;        // 1 low byte, 2 high byte, 3 low then high
    std::uint32_t divisor = 65536;  // a count of 0 means 65 536
    std::uint16_t pending = 0;      // count being written
    bool write_high_next = false;
    bool read_high_next = false;
    bool latched = false;
    std::uint16_t latch = 0;
    bool gate = true;
    bool running = false;
    Time origin = 0;  // start of the current counting period sequence
};

// Told whenever channel 2 or its gate changes, so the speaker can follow the wave.
class PitChannel2Listener {
  public:
    virtual ~PitChannel2Listener() = default;
    virtual void channel2_changed(Time t, const PitChannel& ch) = 0;
};

class Pit8253 : public IoDevice {
  public:
    Pit8253(Scheduler& scheduler, InterruptLine& irq, EventLog& log);

    std::uint8_t in(std::uint16_t port) override;
    void out(std::uint16_t port, std::uint8_t value) override;

    // Power-on state of the BIOS: channel 0 mode 3 with count 65 536 (18.2 Hz).
    void reset();

    void set_gate2(bool gate);
    bool output2() const;  // the channel 2 output level now
    void set_channel2_listener(PitChannel2Listener* l) { listener_ = l; }

    const PitChannel& channel(int i) const { return ch_[i]; }
    std::uint32_t divisor0() const { return ch_[0].divisor; }

  private:
    static void on_tick(void* self, Time when);
    void tick(Time when);
    void start_channel(int i);
    std::uint16_t current_count(int i) const;
    void notify2();

    Scheduler& scheduler_;
    InterruptLine& irq_;
    Pic8259Pair* const pic_;  // irq_'s controller pair, when it leads straight there
    EventLog& log_;
    PitChannel2Listener* listener_ = nullptr;
    PitChannel ch_[3];
    int slot_;
    // Channel 0's periods: the end of the next one lies n·divisor input clocks after the
    // origin, n·divisor·kSecond = elapsed_ · kPitHz + remainder_ picoseconds·Hz exactly;
    // each period adds its whole picoseconds (step_) and the fraction (step_remainder_),
    // so the times are those that cycles_to_time gives, without a division per tick.
    void start_periods0();
    // The first picosecond at which the next period has ended.
    Time next_period_end() const { return ch_[0].origin + elapsed_ + (remainder_ != 0 ? 1 : 0); }
    Time elapsed_ = 0;
    std::int64_t remainder_ = 0;
    Time step_ = 0;
    std::int64_t step_remainder_ = 0;
};

}  // namespace pc
