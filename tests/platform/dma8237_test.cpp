// The 8237 DMA controller as the Sound Blaster's channel 1 uses it: programming through
// the byte flip-flop, transfers within one 64 KiB page, terminal count and masking.
#include "platform/dma8237.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/memory.h"
#include "platform/port_bus.h"
#include "platform/scheduler.h"

namespace pc {
namespace {

struct CountingRequester : DmaRequester {
    void dma_unmasked(Time) override { ++calls; }
    int calls = 0;
};

class Dma8237Test : public ::testing::Test {
  protected:
    Dma8237Test() { dma.attach(bus); }

    // The sequence of the programs' SetDMACtrl / sb_start_block for channel 1.
    void program(std::uint8_t page, std::uint16_t address, std::uint16_t count,
                 std::uint8_t mode = 0x49) {
        bus.out(0x0A, 0x05);
        bus.out(0x0C, 0x00);
        bus.out(0x0B, mode);
        bus.out(0x02, static_cast<std::uint8_t>(address));
        bus.out(0x02, static_cast<std::uint8_t>(address >> 8));
        bus.out(0x83, page);
        bus.out(0x03, static_cast<std::uint8_t>(count));
        bus.out(0x03, static_cast<std::uint8_t>(count >> 8));
        bus.out(0x0A, 0x01);
    }
    // Memory holds a byte pattern that tells every address of the first 192 KiB apart.
    void fill_pattern() {
        for (std::uint32_t a = 0; a < 0x30000; ++a) {
            memory.data()[a] = static_cast<std::uint8_t>((a >> 16) * 0x40 + (a & 0x3F));
        }
    }
    static std::uint8_t pattern(std::uint32_t a) {
        return static_cast<std::uint8_t>((a >> 16) * 0x40 + (a & 0x3F));
    }
    std::uint16_t read_register(std::uint16_t port) {
        bus.out(0x0C, 0);
        const std::uint8_t lo = bus.in(port);
        const std::uint8_t hi = bus.in(port);
        return static_cast<std::uint16_t>(lo | hi << 8);
    }

    Scheduler scheduler;
    Memory memory;
    Dma8237 dma{scheduler, memory};
    PortBus bus;
};

TEST_F(Dma8237Test, RegistersAreWrittenAndReadLowByteFirst) {
    program(0x03, 0x1234, 0x01FF);
    EXPECT_EQ(read_register(0x02), 0x1234);
    EXPECT_EQ(read_register(0x03), 0x01FF);
    EXPECT_EQ(bus.in(0x83), 0x03);
    EXPECT_EQ(dma.physical_address(1), 0x31234u);
    EXPECT_FALSE(dma.channel(1).masked);
    EXPECT_EQ(dma.channel(1).mode, 0x49);
    // Without clearing the flip-flop the next write goes to the high byte.
    bus.out(0x0C, 0);
    bus.out(0x02, 0x78);
    bus.out(0x02, 0x56);
    bus.out(0x02, 0x9A);  // low byte again
    EXPECT_EQ(dma.channel(1).address, 0x569A);
}

TEST_F(Dma8237Test, BlockEndingOnPageBoundaryStopsAtTerminalCount) {
    fill_pattern();
    program(0x01, 0xFE00, 0x01FF);  // 512 bytes: 0x1FE00-0x1FFFF
    for (std::uint32_t i = 0; i < 512; ++i) {
        const auto b = dma.read_byte(1);
        ASSERT_TRUE(b.has_value()) << i;
        ASSERT_EQ(*b, pattern(0x1FE00 + i)) << i;
        if (i < 511) {
            ASSERT_EQ(dma.terminal_counts(), 0) << i;
        }
    }
    EXPECT_EQ(dma.terminal_counts(), 0x02);
    EXPECT_TRUE(dma.channel(1).masked);  // no auto-initialisation: the channel masks itself
    EXPECT_FALSE(dma.read_byte(1).has_value());
    EXPECT_EQ(dma.physical_address(1), 0x10000u);  // the page register did not carry
    EXPECT_EQ(dma.channel(1).count, 0xFFFF);
    // Reading the status clears the terminal-count bits.
    EXPECT_EQ(bus.in(0x08) & 0x0F, 0x02);
    EXPECT_EQ(bus.in(0x08) & 0x0F, 0x00);
}

TEST_F(Dma8237Test, BlockCrossingPageBoundaryWrapsWithinThePage) {
    fill_pattern();
    program(0x01, 0xFF00, 0x01FF);
    std::vector<std::uint8_t> got;
    while (auto b = dma.read_byte(1)) got.push_back(*b);
    ASSERT_EQ(got.size(), 512u);
    for (std::uint32_t i = 0; i < 256; ++i) EXPECT_EQ(got[i], pattern(0x1FF00 + i)) << i;
    // After 0x1FFFF comes 0x10000, not 0x20000.
    for (std::uint32_t i = 0; i < 256; ++i) EXPECT_EQ(got[256 + i], pattern(0x10000 + i)) << i;
    EXPECT_EQ(dma.physical_address(1), 0x10100u);
}

TEST_F(Dma8237Test, MaskedChannelTransfersNothing) {
    fill_pattern();
    program(0x00, 0x0100, 0x000F);
    bus.out(0x0A, 0x05);  // mask channel 1
    EXPECT_FALSE(dma.read_byte(1).has_value());
    EXPECT_EQ(dma.channel(1).address, 0x0100);
    EXPECT_EQ(dma.channel(1).count, 0x000F);
    bus.out(0x0A, 0x01);
    EXPECT_EQ(dma.read_byte(1), pattern(0x0100));
    // The other channels are masked since power-on and never move.
    EXPECT_FALSE(dma.read_byte(0).has_value());
    EXPECT_FALSE(dma.read_byte(3).has_value());
}

TEST_F(Dma8237Test, ModeSelectsDirectionAndAutoInitialisation) {
    fill_pattern();
    // Address decrement (bit 5) with auto-initialisation (bit 4), read transfer, channel 1.
    program(0x02, 0x0010, 0x0002, 0x59 | 0x20);
    EXPECT_EQ(dma.read_byte(1), pattern(0x20010));
    EXPECT_EQ(dma.read_byte(1), pattern(0x2000F));
    EXPECT_EQ(dma.read_byte(1), pattern(0x2000E));
    // Terminal count reloaded the base registers and left the channel open.
    EXPECT_EQ(dma.terminal_counts(), 0x02);
    EXPECT_FALSE(dma.channel(1).masked);
    EXPECT_EQ(dma.channel(1).address, 0x0010);
    EXPECT_EQ(dma.read_byte(1), pattern(0x20010));

    // A write transfer (device to memory) gives the device nothing from memory.
    program(0x00, 0x0020, 0x0000, 0x45);
    EXPECT_EQ(dma.read_byte(1), 0xFF);
    EXPECT_EQ(memory.data()[0x20], pattern(0x20));
}

TEST_F(Dma8237Test, MasterClearAndMaskRegisters) {
    CountingRequester requester;
    dma.set_requester(1, &requester);
    program(0x00, 0x0000, 0x0010);
    EXPECT_EQ(requester.calls, 1);  // unmasked by the last step of programming
    bus.out(0x0D, 0);               // master clear: every channel masked
    EXPECT_TRUE(dma.channel(1).masked);
    bus.out(0x0E, 0);  // clear all mask bits
    EXPECT_FALSE(dma.channel(1).masked);
    EXPECT_FALSE(dma.channel(2).masked);
    EXPECT_EQ(requester.calls, 2);
    bus.out(0x0F, 0x0D);  // masks 0, 2 and 3
    EXPECT_TRUE(dma.channel(0).masked);
    EXPECT_FALSE(dma.channel(1).masked);
    EXPECT_TRUE(dma.channel(3).masked);
    EXPECT_EQ(requester.calls, 2);
    // The request bit of a waiting device shows in the status register.
    dma.set_request(1, true);
    EXPECT_EQ(bus.in(0x08) & 0xF0, 0x20);
    // The page registers of the other channels are stored.
    bus.out(0x87, 0x11);
    bus.out(0x81, 0x22);
    bus.out(0x82, 0x33);
    EXPECT_EQ(dma.channel(0).page, 0x11);
    EXPECT_EQ(dma.channel(2).page, 0x22);
    EXPECT_EQ(dma.channel(3).page, 0x33);
}

}  // namespace
}  // namespace pc
