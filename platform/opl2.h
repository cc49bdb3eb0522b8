// The FM synthesiser of the Sound Blaster, a Yamaha YM3812 (OPL2): an address port (write:
// register number; read: status) and a data port, at base + 8/9 of the card, again at
// base + 0/1, and at 0x388/0x389 where AdLib programs look for it. It exists only with the
// card: without a Sound Blaster none of these ports answers (they read 0xFF), so the
// programs' FM timer test fails, as it should.
//
// Synthesis is the Nuked OPL3 core of libadplug, run at the chip's native 49 716 Hz (the
// mixer's internal rate) through its C interface, so that every register write takes
// effect at the first sample after its virtual time (the core's C++ wrapper delays writes
// through a queue). The core emulates an OPL3; in the OPL2 register set it behaves as an
// OPL2, except that it ignores the waveform-select enable of register 1, which this class
// applies itself (waveforms other than the sine only while bit 5 of register 1 is set).
//
// The two timers are kept here: register 2 is timer 1's preset (steps of 80 us), register 3
// timer 2's (320 us); a timer overflows (256 - preset) steps after it is started and again
// every such period. Register 4: bit 7 clears both flags (the other bits are then ignored);
// otherwise bits 6 and 5 mask timers 1 and 2 (a masked timer sets no flag) and bits 0 and 1
// start (1) or stop (0) them. Status: bit 7 when a flag is set, bit 6 timer 1's flag, bit 5
// timer 2's; bits 2 and 1 read as 1 on an OPL2.
//
// While the chip is silent (no key on, and for a second nothing above the last few steps
// of the core's output: a released operator still gives -1 on its negative half-waves)
// the core is not run: until the next key-on its output is taken as zero.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/audio_source.h"
#include "platform/io_device.h"
#include "platform/scheduler.h"

struct _opl3_chip;

namespace pc {

class EventLog;
class PortBus;

class Opl2 : public IoDevice, public AudioSource {
  public:
    static constexpr std::uint16_t kAdlibPort = 0x388;
    static constexpr Time kTimer1Step = 80 * kMicrosecond;
    static constexpr Time kTimer2Step = 320 * kMicrosecond;
    static constexpr std::uint8_t kStatusOpl2 = 0x06;
    static constexpr int kSilentLevel = 16;  // of 32 768

    Opl2(Scheduler& scheduler, EventLog& log, std::uint16_t card_base);
    ~Opl2() override;
    Opl2(const Opl2&) = delete;
    Opl2& operator=(const Opl2&) = delete;

    void attach(PortBus& bus);

    std::uint8_t in(std::uint16_t port) override;
    void out(std::uint16_t port, std::uint8_t value) override;

    // The status register at the current virtual time.
    std::uint8_t status();
    void write_register(Time t, std::uint8_t reg, std::uint8_t value);
    std::uint8_t register_value(std::uint8_t reg) const { return regs_[reg]; }

    // Off while nobody listens: register writes still reach the chip, no samples are made.
    void set_synthesis(bool on) { synthesis_ = on; }
    // The core is running (the chip may be sounding).
    bool active() const { return live_; }

    void render(Time until, std::span<float> out) override;
    void discard(Time until, std::size_t count) override;

  private:
    struct Timer {
        Time step = 0;
        std::uint8_t preset = 0;
        bool running = false;
        bool masked = false;
        bool flag = false;
        Time next_overflow = 0;
        Time period() const { return (256 - preset) * step; }
    };
    struct ChipDeleter {
        void operator()(_opl3_chip* chip) const;
    };

    void update_timers(Time t);
    void update_timer(Timer& timer, Time t);
    void write_timer_control(Time t, std::uint8_t value);
    void write_chip(std::uint16_t reg, std::uint8_t value);
    void synthesize_to(std::int64_t native_end);
    void drop_to(std::int64_t native_end);
    bool key_on_write(std::uint8_t reg, std::uint8_t value) const;
    bool any_key_on() const;

    Scheduler& scheduler_;
    EventLog& log_;
    std::uint16_t card_base_;
    std::unique_ptr<_opl3_chip, ChipDeleter> chip_;
    std::uint8_t address_ = 0;
    std::array<std::uint8_t, 256> regs_{};
    Timer timer1_;
    Timer timer2_;

    bool synthesis_ = true;
    bool live_ = false;
    std::int64_t silent_run_ = 0;     // zero samples in a row
    std::int64_t generated_ = 0;      // native samples decided so far
    std::int64_t pending_first_ = 0;  // native index of pending_[0]
    std::vector<float> pending_;      // native samples not yet handed to the mixer
    std::int64_t mixed_ = 0;          // mix samples handed out
};

}  // namespace pc
