// An 8-bit digital-to-analogue converter on the data lines of a parallel port (one on
// each configured port: data at base, status at base + 1, control at base + 2). The
// data latch holds each byte until the next write (zero-order hold, at the exact time of
// the write); 0x80 is the zero line. Both converters feed one mono output.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/audio_source.h"
#include "platform/band_limited_steps.h"
#include "platform/io_device.h"
#include "platform/scheduler.h"

namespace pc {

class EventLog;
class PortBus;

class LptDac : public IoDevice, public AudioSource {
  public:
    static constexpr double kOutputLowpassHz = 8000.0;
    static constexpr Time kLogInterval = kMillisecond;
    // Status read by the programs: not busy, acknowledge idle, selected, no error.
    static constexpr std::uint8_t kStatus = 0xDF;

    LptDac(Scheduler& scheduler, EventLog& log, std::uint16_t lpt1, std::uint16_t lpt2);

    void attach(PortBus& bus);

    std::uint8_t in(std::uint16_t port) override;
    void out(std::uint16_t port, std::uint8_t value) override;

    std::uint8_t data(int index) const { return ports_[index].data; }

    void render(Time until, std::span<float> out) override;
    void discard(Time until, std::size_t count) override;
    void set_quiet(bool quiet) override { steps_.set_quiet(quiet); }

  private:
    struct Port {
        std::uint16_t base = 0;
        std::uint8_t data = 0x80;
        std::uint8_t control = 0x0C;
    };
    Port* find(std::uint16_t port);
    void update_level(Time t);

    Scheduler& scheduler_;
    EventLog& log_;
    std::array<Port, 2> ports_;
    Time last_log_ = -kLogInterval;
    BandLimitedSteps steps_;
};

}  // namespace pc
