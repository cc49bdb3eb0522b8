// The 8237 DMA controller of the PC (the four 8-bit channels, ports 0x00-0x0F) with its
// page registers (0x87, 0x83, 0x81, 0x82 for channels 0-3). Channel 1 carries the Sound
// Blaster's samples; the others are stored and never requested.
//
// Each channel has base and current address and count registers, written low byte then
// high byte through the byte flip-flop (cleared by a write to 0x0C). A transfer moves one
// byte and steps the current address (within its 64 KiB page: bits 16-23 come from the
// page register and never carry, so an address of 0xFFFF is followed by 0x0000 of the
// same page) and counts down; the transfer that finds the count at 0 is the last one
// (terminal count): it sets the channel's status bit and, without auto-initialisation,
// masks the channel. A masked channel transfers nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/io_device.h"
#include "platform/scheduler.h"

namespace pc {

class Memory;
class PortBus;

// A device on a DMA channel, told when its channel is unmasked (its request can be served).
class DmaRequester {
  public:
    virtual ~DmaRequester() = default;
    virtual void dma_unmasked(Time t) = 0;
};

class Dma8237 : public IoDevice {
  public:
    static constexpr int kChannels = 4;
    // Mode register (port 0x0B) fields.
    static constexpr std::uint8_t kModeDecrement = 0x20;
    static constexpr std::uint8_t kModeAutoInit = 0x10;
    static constexpr std::uint8_t kTransferMask = 0x0C;
    static constexpr std::uint8_t kTransferRead = 0x08;  // memory to device

    struct Channel {
        std::uint16_t base_address = 0;
        std::uint16_t base_count = 0;
        std::uint16_t address = 0;  // current
        std::uint16_t count = 0;    // current
        std::uint8_t mode = 0;
        std::uint8_t page = 0;
        bool masked = true;
    };

    Dma8237(Scheduler& scheduler, Memory& memory);

    void attach(PortBus& bus);

    std::uint8_t in(std::uint16_t port) override;
    void out(std::uint16_t port, std::uint8_t value) override;

    // One memory-to-device transfer on `channel`, asked for by the device: the byte, or
    // nothing when the channel is masked.
    std::optional<std::uint8_t> read_byte(int channel = 1);

    // The device's request line (shown in the status register).
    void set_request(int channel, bool active);
    void set_requester(int channel, DmaRequester* requester) { requesters_[channel] = requester; }

    const Channel& channel(int i) const { return channels_[i]; }
    // Physical address of the next transfer: page << 16 | current address.
    std::uint32_t physical_address(int i) const {
        return static_cast<std::uint32_t>(channels_[i].page) << 16 | channels_[i].address;
    }
    // Terminal-count bits of the status register (not cleared by this).
    std::uint8_t terminal_counts() const { return status_ & 0x0F; }

  private:
    std::uint16_t write_word(std::uint16_t old, std::uint8_t value);
    std::uint8_t read_word(std::uint16_t value);
    void set_mask(int channel, bool masked);

    Scheduler& scheduler_;
    Memory& memory_;
    std::array<Channel, kChannels> channels_{};
    std::array<DmaRequester*, kChannels> requesters_{};
    bool flip_flop_high_ = false;
    std::uint8_t status_ = 0;  // bits 0-3 terminal count, 4-7 requests
    std::uint8_t command_ = 0;
    std::uint8_t request_ = 0;
    std::uint8_t temporary_ = 0;
    std::array<std::uint8_t, 16> pages_{};  // 0x80-0x8F as written
};

}  // namespace pc
