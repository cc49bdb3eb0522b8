// System control port B (port 0x61) of the PC/AT: bit 0 gates timer channel 2, bit 1
// passes its output to the speaker, bit 7 (pulsed high then low) acknowledges the
// keyboard on older machines. Reading returns bits 0-3 as written, bit 4 toggling with
// every memory refresh cycle (15 us) and bit 5 following timer channel 2's output.
#pragma once

#include <cstdint>

#include "platform/io_device.h"
#include "platform/scheduler.h"

namespace pc {

class Pit8253;
class KeyboardController;
class AudioDevices;

class SystemPortB : public IoDevice {
  public:
    SystemPortB(const Scheduler& scheduler, Pit8253& pit, KeyboardController& keyboard,
                AudioDevices& audio)
        : scheduler_(scheduler), pit_(pit), keyboard_(keyboard), audio_(audio) {}

    std::uint8_t in(std::uint16_t port) override;
    void out(std::uint16_t port, std::uint8_t value) override;
    std::uint8_t value() const { return value_; }

  private:
    const Scheduler& scheduler_;
    Pit8253& pit_;
    KeyboardController& keyboard_;
    AudioDevices& audio_;
    std::uint8_t value_ = 0;
};

}  // namespace pc
