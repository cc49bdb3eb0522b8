/*
 * Answers reads of port 0x61 from the last value written plus the live clock and timer output, and
 * on writes notifies the timer, audio and keyboard only when their bits change.
 */
#include "platform/system_port_b.h"

#include "platform/audio_devices.h"
#include "platform/keyboard_controller.h"
#include "platform/pit8253.h"

namespace pc {

std::uint8_t SystemPortB::in(std::uint16_t) {
    std::uint8_t v = value_ & 0x0F;
    // At 20 us the quotient is 1, so the bit reads set; at 40 us it is 2, so clear.
    if ((scheduler_.now() / (15 * kMicrosecond)) & 1) v |= 0x10;
    if (pit_.output2()) v |= 0x20;
    return v;
}

void SystemPortB::out(std::uint16_t, std::uint8_t value) {
    const std::uint8_t old = value_;
    value_ = value;
    if ((old ^ value) & 0x01) pit_.set_gate2(value & 0x01);
    if ((old ^ value) & 0x03) audio_.port61_written(scheduler_.now(), value);
    if ((old & 0x80) && !(value & 0x80)) keyboard_.acknowledge();
}

}  // namespace pc
