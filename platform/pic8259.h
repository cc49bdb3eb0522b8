// The two 8259A programmable interrupt controllers of a PC/AT: master on ports
// 0x20/0x21 (lines 0-7, vectors 0x08-0x0F), slave on 0xA0/0xA1 (lines 8-15, vectors
// 0x70-0x77) cascaded on master line 2. Edge-triggered requests, fully nested
// priorities (line 0 highest; the slave's lines rank at master line 2), non-specific
// and specific end-of-interrupt, OCW3 reads of IRR/ISR.
#pragma once

#include <bit>
#include <cstdint>

#include "platform/io_device.h"

namespace pc {

class Pic8259Pair final : public IoDevice {
  public:
    // A device's interrupt output went active on `line` (0-15).
    void request(int line) {
        const int chip = line < 8 ? 0 : 1;
        chip_[chip].irr |= static_cast<std::uint8_t>(1u << (line & 7));
        sync_after_change_of(chip);
    }
    // Withdraws a request that has not been acknowledged yet.
    void withdraw(int line) {
        const int chip = line < 8 ? 0 : 1;
        chip_[chip].irr &= static_cast<std::uint8_t>(~(1u << (line & 7)));
        sync_after_change_of(chip);
    }

    // True when an unmasked request outranks everything in service (kept up to date by
    // every change of the registers, as the INT pin is).
    bool interrupt_pending() const { return int_output_; }
    // The CPU's interrupt acknowledge: marks the line in service and returns its vector.
    // Call only when interrupt_pending().
    std::uint8_t acknowledge() {
        const int line = candidate(0);
        Chip& m = chip_[0];
        m.isr |= static_cast<std::uint8_t>(1u << line);
        m.irr &= static_cast<std::uint8_t>(~(1u << line));
        if (line == 2) return acknowledge_cascade();
        // The line taken outranked every other allowed request; now that it is in
        // service only lines above it may interrupt, and none of them is requested.
        int_output_ = false;
        return static_cast<std::uint8_t>(m.vector_base + line);
    }

    std::uint8_t read(std::uint16_t port) const;
    void write(std::uint16_t port, std::uint8_t value) {
        // The non-specific end-of-interrupt (OCW2 0x20), which every handler sends,
        // takes the short way.
        if ((port & 1) == 0 && (value & 0xF8) == 0x20) {
            const int chip = (port & 0x80) ? 1 : 0;
            Chip& c = chip_[chip];
            c.isr &= static_cast<std::uint8_t>(c.isr - 1);  // the highest-priority bit
            sync_after_change_of(chip);
            return;
        }
        write_register(port, value);
    }
    // Ports 0x20/0x21 and 0xA0/0xA1 on the bus.
    std::uint8_t in(std::uint16_t port) override { return read(port); }
    void out(std::uint16_t port, std::uint8_t value) override { write(port, value); }

    std::uint8_t mask(int chip) const { return chip_[chip].imr; }
    std::uint8_t in_service(int chip) const { return chip_[chip].isr; }
    std::uint8_t requests(int chip) const { return chip_[chip].irr; }

  private:
    struct Chip {
        std::uint8_t irr = 0;
        std::uint8_t isr = 0;
        std::uint8_t imr = 0;
        std::uint8_t vector_base = 0;
        bool read_isr = false;
        int icw_step = 0;  // 0 = operational; 2..4 = next ICW expected
        bool icw4_needed = false;
    };
    // The lines of `c` that may interrupt now: unmasked requests that outrank the
    // highest-priority line in service (the lowest number wins).
    static std::uint8_t allowed(const Chip& c) {
        const std::uint8_t requested = c.irr & static_cast<std::uint8_t>(~c.imr);
        const std::uint8_t above_service =
            c.isr == 0 ? 0xFF : static_cast<std::uint8_t>((c.isr & (0u - c.isr)) - 1);
        return requested & above_service;
    }
    // Highest-priority line (0-7) of `chip` that may interrupt now, or -1.
    int candidate(int chip) const { return highest(allowed(chip_[chip])); }
    // Follows a change of any register: the slave's INT onto master line 2, then the
    // master's INT pin.
    void sync_outputs() {
        if (allowed(chip_[1]) != 0) {
            chip_[0].irr |= 0x04;
        } else {
            chip_[0].irr &= static_cast<std::uint8_t>(~0x04u);
        }
        sync_master_output();
    }
    // After a change of the master's registers alone (the slave's INT stays as it was).
    void sync_master_output() { int_output_ = allowed(chip_[0]) != 0; }
    void sync_after_change_of(int chip) {
        if (chip == 1) {
            sync_outputs();
        } else {
            sync_master_output();
        }
    }
    static int highest(std::uint8_t bits) { return bits == 0 ? -1 : std::countr_zero(bits); }
    void command(int chip, std::uint8_t value);
    void write_register(std::uint16_t port, std::uint8_t value);
    // The second cycle of an acknowledge that master line 2 won: the slave's line.
    std::uint8_t acknowledge_cascade();

    Chip chip_[2] = {Chip{0, 0, 0xB8, 0x08}, Chip{0, 0, 0x9D, 0x70}};
    bool int_output_ = false;  // the master's INT pin to the CPU
};

// Devices raise their lines on the controller pair through this.
class PicInterruptLine final : public InterruptLine {
  public:
    explicit PicInterruptLine(Pic8259Pair& pic) : pic_(pic) {}
    void raise(int line) override { pic_.request(line); }
    void lower(int line) override { pic_.withdraw(line); }
    Pic8259Pair* controller() override { return &pic_; }

  private:
    Pic8259Pair& pic_;
};

}  // namespace pc
