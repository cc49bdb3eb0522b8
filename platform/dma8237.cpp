/*
 * Emulates the port interface and the byte transfers of the DMA controller. A program sets up a
 * channel through out(); the device on that channel then pulls bytes one at a time with
 * read_byte(), which steps the current registers and records the end of the block in the status
 * byte. One flip-flop serves the address and count ports of all channels, so a low and high byte
 * pair must not be interleaved with another access to those ports. Unmasking a channel calls its
 * requester back.
 */
#include "platform/dma8237.h"

#include "platform/memory.h"
#include "platform/port_bus.h"

namespace pc {

namespace {

// Page register port of each channel.
constexpr std::array<std::uint16_t, Dma8237::kChannels> kPagePort = {0x87, 0x83, 0x81, 0x82};

}  // namespace

Dma8237::Dma8237(Scheduler& scheduler, Memory& memory) : scheduler_(scheduler), memory_(memory) {}

void Dma8237::attach(PortBus& bus) {
    bus.claim(0x00, 0x0F, this);
    for (std::uint16_t p : kPagePort) bus.claim(p, p, this);
}

// Replaces one half of the old word and turns the flip-flop to the other half: from 0x0000,
// writing 0x34 then 0x12 gives 0x0034, then 0x1234.
std::uint16_t Dma8237::write_word(std::uint16_t old, std::uint8_t value) {
    std::uint16_t v;
    if (flip_flop_high_) {
        v = static_cast<std::uint16_t>((old & 0x00FF) | (value << 8));
    } else {
        v = static_cast<std::uint16_t>((old & 0xFF00) | value);
    }
    flip_flop_high_ = !flip_flop_high_;
    return v;
}

std::uint8_t Dma8237::read_word(std::uint16_t value) {
    const std::uint8_t b =
        flip_flop_high_ ? static_cast<std::uint8_t>(value >> 8) : static_cast<std::uint8_t>(value);
    flip_flop_high_ = !flip_flop_high_;
    return b;
}

void Dma8237::set_mask(int channel, bool masked) {
    Channel& c = channels_[channel];
    const bool was = c.masked;
    c.masked = masked;
    // Only a change from masked to unmasked is reported. The new mask is stored first, so the
    // requester may call read_byte() from inside the callback.
    if (was && !masked && requesters_[channel])
        requesters_[channel]->dma_unmasked(scheduler_.now());
}

std::uint8_t Dma8237::in(std::uint16_t port) {
    if (port >= 0x80) {
        return pages_[port & 0x0F];
    }
    if (port < 0x08) {
        // Two ports belong to each channel: 0x02 is the address of channel 1 and 0x03 its count.
        Channel& c = channels_[port >> 1];
        return read_word((port & 1) ? c.count : c.address);
    }
    switch (port) {
        case 0x08: {  // status: reading clears the terminal-count bits
            const std::uint8_t s = status_;
            // Bits 4-7 mirror the request lines and must survive the read.
            status_ &= 0xF0;
            return s;
        }
        case 0x0D:
            return temporary_;
        default:
            return 0xFF;
    }
}

void Dma8237::out(std::uint16_t port, std::uint8_t value) {
    if (port >= 0x80) {
        pages_[port & 0x0F] = value;
        for (int i = 0; i < kChannels; ++i) {
            if (kPagePort[i] == port) channels_[i].page = value;
        }
        return;
    }
    if (port < 0x08) {
        Channel& c = channels_[port >> 1];
        if (port & 1) {
            // The byte is merged into the base, not the current value, so a write also discards
            // the progress of a running transfer.
            c.count = c.base_count = write_word(c.base_count, value);
        } else {
            c.address = c.base_address = write_word(c.base_address, value);
        }
        return;
    }
    switch (port) {
        case 0x08:
            command_ = value;
            break;
        case 0x09:
            request_ = value;
            break;
        case 0x0A:
            set_mask(value & 3, (value & 0x04) != 0);
            break;
        case 0x0B:
            channels_[value & 3].mode = value;
            break;
        case 0x0C:
            flip_flop_high_ = false;
            break;
        case 0x0D:  // master clear
            command_ = 0;
            status_ = 0;
            request_ = 0;
            temporary_ = 0;
            flip_flop_high_ = false;
            for (Channel& c : channels_) c.masked = true;
            break;
        case 0x0E:  // clear all mask bits
            for (int i = 0; i < kChannels; ++i) set_mask(i, false);
            break;
        case 0x0F:  // write all mask bits
            for (int i = 0; i < kChannels; ++i) set_mask(i, (value >> i) & 1);
            break;
        default:
            break;
    }
}

void Dma8237::set_request(int channel, bool active) {
    const auto bit = static_cast<std::uint8_t>(0x10u << channel);
    status_ = active ? (status_ | bit) : (status_ & ~bit);
}

std::optional<std::uint8_t> Dma8237::read_byte(int channel) {
    Channel& c = channels_[channel];
    if (c.masked) return std::nullopt;
    std::uint8_t byte = 0xFF;  // a verify or write transfer puts nothing on the bus
    if ((c.mode & kTransferMask) == kTransferRead) {
        const std::uint32_t linear = physical_address(channel);
        if (linear < Memory::kSize) byte = memory_.data()[linear];
    }
    c.address =
        static_cast<std::uint16_t>((c.mode & kModeDecrement) ? c.address - 1 : c.address + 1);
    // The count is tested before it is decremented, so a count of 3 moves 4 bytes. The reload
    // comes after the address step, so an auto-initialised block restarts exactly at its base.
    if (c.count-- == 0) {  // terminal count
        status_ |= static_cast<std::uint8_t>(1u << channel);
        if (c.mode & kModeAutoInit) {
            c.address = c.base_address;
            c.count = c.base_count;
        } else {
            c.masked = true;
        }
    }
    return byte;
}

}  // namespace pc
