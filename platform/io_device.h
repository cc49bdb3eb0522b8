// A device on the I/O bus: the machine routes each port it claims to it.
#pragma once

#include <cstdint>

namespace pc {

class Pic8259Pair;

class IoDevice {
  public:
    virtual ~IoDevice() = default;
    virtual std::uint8_t in(std::uint16_t port) = 0;
    virtual void out(std::uint16_t port, std::uint8_t value) = 0;
};

// The line a device raises towards the interrupt controllers.
class InterruptLine {
  public:
    virtual ~InterruptLine() = default;
    virtual void raise(int line) = 0;
    // The device's output went inactive before the request was taken.
    virtual void lower(int) {}
    // The controller pair itself when the line leads straight to it: a device that raises
    // its line thousands of times a second (the timer) requests there directly.
    virtual Pic8259Pair* controller() { return nullptr; }
};

}  // namespace pc
