// The ISA I/O space as the programs see it: 10-bit port decoding, each port claimed by
// at most one device; a port nobody claims reads 0xFF and ignores writes.
#pragma once

#include <array>
#include <cstdint>

#include "platform/io_device.h"

namespace pc {

class PortBus {
  public:
    static constexpr std::uint16_t kPorts = 0x400;

    void claim(std::uint16_t first, std::uint16_t last, IoDevice* device) {
        for (unsigned p = first; p <= last; ++p) devices_[p & (kPorts - 1)] = device;
    }
    std::uint8_t in(std::uint16_t port) {
        IoDevice* d = devices_[port & (kPorts - 1)];
        return d ? d->in(port) : 0xFF;
    }
    void out(std::uint16_t port, std::uint8_t value) {
        IoDevice* d = devices_[port & (kPorts - 1)];
        if (d) d->out(port, value);
    }

  private:
    std::array<IoDevice*, kPorts> devices_{};
};

}  // namespace pc
