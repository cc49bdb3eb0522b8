// The keyboard and its controller: host key presses become set-1 scan codes (make, break
// = make | 0x80, 0xE0 before the codes of the grey keys), queued by the keyboard and
// handed to the controller one byte at a time. A byte in the output buffer raises line 1
// and is read from port 0x60; the next byte follows 1 ms after the previous one was read.
// The keyboard repeats the last key pressed while it is held: first after 500 ms, then
// about 10.9 times a second (typematic repeat), as the keyboard itself does.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/io_device.h"
#include "platform/scheduler.h"

namespace pc {

class EventLog;

class KeyboardController {
  public:
    static constexpr Time kTypematicDelay = 500 * kMillisecond;
    static constexpr Time kTypematicPeriod = 92 * kMillisecond;  // about 10.9 a second
    static constexpr Time kByteGap = 1 * kMillisecond;
    static constexpr std::size_t kQueueLimit = 16;

    KeyboardController(Scheduler& scheduler, InterruptLine& irq, EventLog& log);

    // A physical key of the emulated keyboard goes down or up. `extended` keys are the
    // grey keys that send 0xE0 first.
    void key_down(std::uint8_t scan, bool extended);
    void key_up(std::uint8_t scan, bool extended);

    std::uint8_t read_data();  // port 0x60
    void acknowledge() {}      // port 0x61 bit 7 pulse: nothing more to do
    bool output_full() const { return full_; }
    bool held(std::uint8_t scan) const;

  private:
    static void on_deliver(void* self, Time when);
    static void on_repeat(void* self, Time when);
    void push(std::uint8_t byte);
    void send_key(std::uint8_t code, bool extended);
    void try_deliver();

    Scheduler& scheduler_;
    InterruptLine& irq_;
    EventLog& log_;
    int deliver_slot_;
    int repeat_slot_;
    std::deque<std::uint8_t> queue_;
    std::uint8_t data_ = 0;
    bool full_ = false;
    Time last_read_ = -kByteGap;
    std::uint8_t repeat_scan_ = 0;
    bool repeat_extended_ = false;
    std::uint8_t down_[256] = {};
};

}  // namespace pc
