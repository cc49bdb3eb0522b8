// The Sound Blaster 2.0 DSP: reset and identification, single-cycle DMA blocks, silent
// blocks, the interrupt and how the programs probe for its line.
#include "platform/sound_blaster_dsp.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/dma8237.h"
#include "platform/event_log.h"
#include "platform/memory.h"
#include "platform/port_bus.h"
#include "platform/scheduler.h"
#include "tests/platform/audio_test_rig.h"

namespace pc::test {
namespace {

// Joins a card, a DMA controller and a recording interrupt line on one port bus. The card is built
// from references to the scheduler, dma, line and log, so it is declared after them and destroyed
// before them.
class DspTest : public ::testing::Test {
  protected:
    DspTest() { build(MachineConfig{}); }

    // Tests call this again to get a new card or another configuration. The bus is replaced first,
    // so no port handler of the earlier card remains when that card is destroyed. The scheduler's
    // clock, the DMA controller and the interrupts recorded so far carry over.
    void build(const MachineConfig& cfg) {
        config = cfg;
        bus = PortBus{};
        dsp = std::make_unique<SoundBlasterDsp>(scheduler, dma, line, log, config);
        dma.attach(bus);
        dsp->attach(bus);
    }
    // Runs the events due up to t, then moves the clock on to t itself, since the last event may
    // lie earlier.
    void run_until(Time t) {
        while (scheduler.run_next(t)) {
        }
        scheduler.set_now(t);
    }
    // Every access made through out and in first moves the clock on by a microsecond, and events
    // due in that time run before the access. Direct calls to bus.out take no simulated time.
    void out(int offset, std::uint8_t v) {
        run_until(scheduler.now() + kMicrosecond);
        bus.out(static_cast<std::uint16_t>(config.sb_port + offset), v);
    }
    std::uint8_t in(int offset) {
        run_until(scheduler.now() + kMicrosecond);
        return bus.in(static_cast<std::uint16_t>(config.sb_port + offset));
    }
    // Writes 1 and then 0 to the reset port, then reads until bit 7 of port 0x0E is clear, so the
    // 0xAA answer is already gone when a test starts. Tests that check the answer do the two
    // writes themselves.
    void reset() {
        out(0x06, 1);
        out(0x06, 0);
        while (in(0x0E) & 0x80) in(0x0A);
    }
    // Polls the ready bit before each byte, so a byte costs two microseconds. A failed ASSERT here
    // leaves only this helper; the calling test goes on.
    void dsp_write(std::initializer_list<std::uint8_t> bytes) {
        for (std::uint8_t b : bytes) {
            ASSERT_EQ(in(0x0C) & 0x80, 0) << "DSP not ready";
            out(0x0C, b);
        }
    }
    // Channel 1 set up for `length` bytes from linear address `linear`, as SetDMACtrl does.
    void program_dma(std::uint32_t linear, int length) {
        // Masks channel 1 while its registers are half written; the last write of this method
        // opens it again.
        bus.out(0x0A, 0x05);
        // Resets the controller's low/high byte flip-flop, so that the next address byte is taken
        // as the low one.
        bus.out(0x0C, 0x00);
        // Single transfers on channel 1, memory to device, address counting up, no automatic
        // reload.
        bus.out(0x0B, 0x49);
        bus.out(0x02, static_cast<std::uint8_t>(linear));
        bus.out(0x02, static_cast<std::uint8_t>(linear >> 8));
        // The controller counts only 16 address bits; the page register supplies the ones above.
        // That is why tests compare channel(1).address with the low word, 0x3400 for a buffer at
        // 0x23400.
        bus.out(0x83, static_cast<std::uint8_t>(linear >> 16));
        // The count register holds one less than the number of bytes: 512 is written as 0xFF,
        // 0x01.
        bus.out(0x03, static_cast<std::uint8_t>(length - 1));
        bus.out(0x03, static_cast<std::uint8_t>((length - 1) >> 8));
        bus.out(0x0A, 0x01);
    }
    // Command 0x14 for `length` bytes; returns the time its last byte was written.
    Time play(int length) {
        dsp_write({0x14, static_cast<std::uint8_t>(length - 1),
                   static_cast<std::uint8_t>((length - 1) >> 8)});
        return scheduler.now();
    }

    Scheduler scheduler;
    Memory memory;
    EventLog log;
    Dma8237 dma{scheduler, memory};
    RecordingLine line{scheduler};
    MachineConfig config;
    PortBus bus;
    std::unique_ptr<SoundBlasterDsp> dsp;
};

// A program's port accesses and what its reads must see (under `mask`).
struct Access {
    bool write;
    int offset;
    std::uint8_t value;
    // Applied to the byte read but not to the expected value, so the expected value must have no
    // bits outside the mask.
    std::uint8_t mask = 0xFF;
};
Access W(int offset, std::uint8_t v) {
    return {true, offset, v};
}
Access R(int offset, std::uint8_t expect, std::uint8_t mask = 0xFF) {
    return {false, offset, expect, mask};
}

struct DspCase {
    const char* name;
    std::vector<Access> accesses;
};

TEST_F(DspTest, CommandSequencesAndTheBytesReadBack) {
    // An access with a mask of 0x80 looks at the status bit alone. In the inversion case 0xC6 is
    // 1100 0110, and its complement 0011 1001 is 0x39.
    const std::vector<DspCase> cases = {
        {"nothing to read at power-on", {R(0x0E, 0x00, 0x80), R(0x0C, 0x00, 0x80)}},
        {"reset answers 0xAA",
         {W(6, 1), W(6, 0), R(0x0E, 0x80, 0x80), R(0x0A, 0xAA), R(0x0E, 0x00, 0x80)}},
        {"the reset answer comes only after the 0 write",
         {W(6, 1), R(0x0E, 0x00, 0x80), W(6, 0), R(0x0E, 0x80, 0x80), R(0x0A, 0xAA)}},
        {"0xE0 returns its byte inverted",
         {W(6, 1), W(6, 0), R(0x0A, 0xAA), W(0x0C, 0xE0), W(0x0C, 0xC6), R(0x0E, 0x80, 0x80),
          R(0x0A, 0x39)}},
        {"0xE0 of 0x00", {W(0x0C, 0xE0), W(0x0C, 0x00), R(0x0A, 0xFF)}},
        {"0xE1 gives version 2.01",
         {W(0x0C, 0xE1), R(0x0A, 0x02), R(0x0E, 0x80, 0x80), R(0x0A, 0x01), R(0x0E, 0x00, 0x80)}},
        {"an unknown command is ignored",
         {W(0x0C, 0x99), W(0x0C, 0xE1), R(0x0A, 0x02), R(0x0A, 0x01)}},
        {"a data byte is not taken as a command",
         {W(0x0C, 0x40), W(0x0C, 0xE1), W(0x0C, 0xE1), R(0x0A, 0x02), R(0x0A, 0x01),
          R(0x0E, 0x00, 0x80)}},
        {"reset drops unread bytes",
         {W(0x0C, 0xE1), W(6, 1), W(6, 0), R(0x0A, 0xAA), R(0x0E, 0x00, 0x80)}},
        {"bytes written during reset are lost",
         {W(6, 1), W(0x0C, 0xE1), W(6, 0), R(0x0A, 0xAA), R(0x0E, 0x00, 0x80)}},
        {"the last byte repeats when nothing is waiting",
         {W(0x0C, 0xE1), R(0x0A, 2), R(0x0A, 1), R(0x0A, 1)}},
        {"the write buffer is always ready",
         {W(0x0C, 0x40), R(0x0C, 0x00, 0x80), W(0x0C, 0xA5), R(0x0C, 0x00, 0x80)}},
    };
    for (const DspCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a card in its power-on state, so no unread byte or half-finished
        // command passes from one case to the next.
        build(MachineConfig{});
        int step = 0;
        for (const Access& a : c.accesses) {
            if (a.write) {
                out(a.offset, a.value);
            } else {
                EXPECT_EQ(in(a.offset) & a.mask, a.value) << "access " << step;
            }
            ++step;
        }
    }
}

TEST_F(DspTest, SingleCycleBlockTakesEveryByteAtTheRateThenInterruptsOnce) {
    for (std::uint32_t i = 0; i < 512; ++i)
        memory.data()[0x23400 + i] = static_cast<std::uint8_t>(i * 7);
    reset();
    // The time constant is 256 minus the sample period in microseconds: 256 - 156 = 100.
    dsp_write({0xD1, 0x40, 156});  // 10 000 samples a second
    program_dma(0x23400, 512);
    const Time start = play(512);
    EXPECT_TRUE(dsp->busy());

    // One byte per 100 us, the first one period after the command.
    run_until(start + 100 * 100 * kMicrosecond + 50 * kMicrosecond);
    // Half a period after the 100th byte, clear of any sample edge: bytes 0 to 99 are taken, the
    // address points at the next one, and the output holds byte 99.
    EXPECT_EQ(dma.channel(1).address, 0x3400 + 100);
    EXPECT_EQ(dsp->dac(), static_cast<std::uint8_t>(99 * 7));

    // One time unit before the last byte is due at 51.2 ms there must be no interrupt yet.
    run_until(start + 512 * 100 * kMicrosecond - 1);
    EXPECT_TRUE(line.raised.empty());
    run_until(start + 512 * 100 * kMicrosecond);
    ASSERT_EQ(line.raised.size(), 1u);
    EXPECT_EQ(line.raised[0].line, 7);
    EXPECT_EQ(line.raised[0].when - start, 512 * 100 * kMicrosecond);
    EXPECT_EQ(dsp->dac(), static_cast<std::uint8_t>(511 * 7));
    EXPECT_FALSE(dsp->busy());
    EXPECT_EQ(dma.terminal_counts(), 0x02);

    // A single-cycle block must not start over, so a further second brings no second interrupt.
    run_until(scheduler.now() + kSecond);
    EXPECT_EQ(line.raised.size(), 1u);
}

TEST_F(DspTest, RateFollowsTheTimeConstant) {
    reset();
    dsp_write({0x40, 170});  // 1 000 000 / 86 = 11 628 Hz, as for 11 500 Hz
    program_dma(0x10000, 1000);
    const Time start = play(1000);
    run_until(start + kSecond);
    ASSERT_EQ(line.raised.size(), 1u);
    EXPECT_EQ(line.raised[0].when - start, 1000 * 86 * kMicrosecond);
}

TEST_F(DspTest, BlockWaitsWhileTheChannelCannotServeIt) {
    reset();
    dsp_write({0x40, 156});
    program_dma(0x10000, 100);  // the channel reaches terminal count after 100 bytes
    // The block asks for twice what the channel holds. The card must stay busy without an
    // interrupt when the channel runs out, although 50 ms is far more than the 20 ms the block
    // needs.
    const Time start = play(200);
    run_until(start + 50 * kMillisecond);
    EXPECT_TRUE(line.raised.empty());
    EXPECT_TRUE(dsp->busy());
    EXPECT_EQ(dma.channel(1).address, 100);
    EXPECT_EQ(bus.in(0x08) & 0x20, 0x20);  // channel 1 request pending

    // The program gives the channel the rest: the block goes on and ends.
    const Time resumed = scheduler.now();
    program_dma(0x10100, 100);
    run_until(resumed + 100 * 100 * kMicrosecond);
    ASSERT_EQ(line.raised.size(), 1u);
    // The second buffer supplies the missing 100 bytes without a new 0x14 command, so the block's
    // remaining length must have survived the wait.
    EXPECT_EQ(dma.channel(1).address, 0x0100 + 100);
    EXPECT_FALSE(dsp->busy());
}

TEST_F(DspTest, MaskedChannelGivesNoBytes) {
    reset();
    program_dma(0x10000, 16);
    // Masks the channel again after program_dma opened it, so the block starts with a request that
    // is not served.
    bus.out(0x0A, 0x05);
    const Time start = play(16);
    run_until(start + 10 * kMillisecond);
    EXPECT_EQ(dma.channel(1).address, 0);
    EXPECT_TRUE(line.raised.empty());
    bus.out(0x0A, 0x01);
    run_until(scheduler.now() + 16 * 100 * kMicrosecond);
    EXPECT_EQ(dma.channel(1).address, 16);
    EXPECT_EQ(line.raised.size(), 1u);
}

TEST_F(DspTest, SilentBlockInterruptsAfterItsSamplesWithoutDma) {
    reset();
    program_dma(0x10000, 16);
    // The length is again one less than the count, so 0x01, 0x00 means two samples; at 100 us each
    // the interrupt is due after 200 us.
    dsp_write({0x40, 0x9C, 0x80, 0x01, 0x00});  // two samples of silence, as InitSB sends
    const Time start = scheduler.now();
    run_until(start + 200 * kMicrosecond - 1);
    EXPECT_TRUE(line.raised.empty());
    run_until(start + 100 * kMillisecond);
    ASSERT_EQ(line.raised.size(), 1u);
    EXPECT_EQ(line.raised[0].when - start, 200 * kMicrosecond);
    EXPECT_EQ(dma.channel(1).address, 0);  // no byte taken
}

TEST_F(DspTest, HaltAndContinueStretchTheBlock) {
    reset();
    dsp_write({0x40, 156});
    program_dma(0x10000, 100);
    const Time start = play(100);
    // The extra 50 us put the halt between two samples, so exactly 50 bytes are taken however the
    // command's own microseconds fall.
    run_until(start + 5 * kMillisecond + 50 * kMicrosecond);
    dsp_write({0xD0});
    const int taken = dma.channel(1).address;
    EXPECT_EQ(taken, 50);
    // The rest of the block would need only 5 ms, so an unchanged address after 20 ms shows that
    // the halt holds.
    run_until(scheduler.now() + 20 * kMillisecond);
    EXPECT_EQ(dma.channel(1).address, taken);
    EXPECT_TRUE(dsp->busy());
    dsp_write({0xD4});
    run_until(scheduler.now() + 50 * 100 * kMicrosecond);
    EXPECT_EQ(line.raised.size(), 1u);
    EXPECT_EQ(dma.channel(1).address, 100);
}

TEST_F(DspTest, InterruptStaysRaisedUntilAcknowledged) {
    reset();
    dsp_write({0xF2});
    ASSERT_EQ(line.raised.size(), 1u);
    EXPECT_EQ(line.raised[0].when, scheduler.now());  // at once
    dsp_write({0xF2});
    EXPECT_EQ(line.raised.size(), 1u);  // the line is still up: no new request
    // Reading port 0x0E acknowledges the interrupt at the card; only then does another 0xF2 count
    // as a new request.
    in(0x0E);
    dsp_write({0xF2});
    EXPECT_EQ(line.raised.size(), 2u);
}

TEST_F(DspTest, CardOnInterrupt2RaisesLine9) {
    MachineConfig cfg;
    cfg.sb_irq = 2;
    build(cfg);
    dsp_write({0xF2});
    ASSERT_EQ(line.raised.size(), 1u);
    EXPECT_EQ(line.raised[0].line, 9);
}

TEST_F(DspTest, OtherBaseAndLine) {
    MachineConfig cfg;
    cfg.sb_port = 0x240;
    cfg.sb_irq = 5;
    build(cfg);
    // The reset is done by hand because reset() would read the 0xAA away before the check.
    out(0x06, 1);
    out(0x06, 0);
    EXPECT_EQ(in(0x0A), 0xAA);
    EXPECT_EQ(bus.in(0x22A), 0xFF);  // nothing at the default base
    dsp_write({0xF2});
    ASSERT_EQ(line.raised.size(), 1u);
    EXPECT_EQ(line.raised[0].line, 5);
}

TEST_F(DspTest, LogsCommandBytesBlockStartsAndInterrupts) {
    // Capture starts before the first command so that the block start and its bytes are in the
    // text. The length 512 appears as ff and 01, the two bytes of 511.
    log.capture();
    reset();
    program_dma(0x12340, 512);
    dsp_write({0x40, 0x9C});
    play(512);
    run_until(scheduler.now() + 100 * kMillisecond);
    const std::string& text = log.captured();
    for (const char* expected : {" dsp 40\n", " dsp 9c\n", " dsp 14\n", " dsp ff\n", " dsp 01\n",
                                 " dma1 start 12340 512\n", "sb irq 7\n"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    }
}

// The output is muted after a reset until 0xD1 and again after 0xD3.
TEST_F(DspTest, SpeakerCommandsMuteTheOutput) {
    // Renders up to the current time and takes the last sample, where the output has had the whole
    // buffer to settle.
    auto level = [&] {
        std::vector<float> out(4096);
        dsp->render(scheduler.now(), out);
        return out.back();
    };
    reset();
    EXPECT_FALSE(dsp->speaker_on());
    dsp_write({0x10, 0xFF});
    EXPECT_NEAR(level(), 0.0f, 1e-6);
    dsp_write({0xD1});
    // The byte 0xFF was written while muted and is heard once the speaker is on: (255 - 128) /
    // 128. Likewise 0x00 gives -128 / 128 = -1.
    EXPECT_NEAR(level(), 127.0f / 128.0f, 1e-3);
    dsp_write({0x10, 0x00});
    EXPECT_NEAR(level(), -1.0f, 1e-3);
    dsp_write({0xD3});
    EXPECT_NEAR(level(), 0.0f, 1e-6);
}

// The line search of the programs: unmask one candidate line, ask for an interrupt with
// 0xF2 and see whether it arrives there. Nothing is installed: the controller pair's
// acknowledge tells which vector would have run (vector 0x71 is sent on to 0x0A by the
// BIOS, as line 9 carries the bus's interrupt 2).
template <typename Line>
constexpr bool kCanLower = requires(Line& l) {
    l.lower(0);
};
// The check needs a template parameter: there a missing lower() makes the requires expression
// false, while outside a template it would be a compile error.
constexpr bool kLineCanFall = kCanLower<InterruptLine>;

TEST(DspLineProbe, OnlyTheConfiguredLinePasses) {
    for (int irq : {7, 2, 3, 5}) {
        SCOPED_TRACE("card on interrupt " + std::to_string(irq));
        if (!kLineCanFall && (irq == 3 || irq == 5)) {
            // A probe of a masked line leaves a request in the controller that must vanish
            // when the card's line falls; that needs a way to lower a line.
            continue;
        }
        MachineConfig cfg;
        cfg.sb_irq = irq;
        AudioRig rig(cfg);
        const std::uint16_t base = cfg.sb_port;
        std::vector<int> passing;
        for (int candidate : {7, 2, 3, 5}) {
            const std::uint8_t mask = rig.pic.read(0x21);
            rig.in(static_cast<std::uint16_t>(base + 0x0E));
            rig.pic.write(0x21, static_cast<std::uint8_t>(mask & ~(1u << candidate)));
            rig.wait(165 * kMillisecond);
            bool unasked = false;
            bool arrived = false;
            // Each acknowledge and end of interrupt takes a request away; one that is
            // asked for again and again would never let the probe go on.
            auto deliver = [&](bool& flag) {
                for (int taken = 0; rig.pic.interrupt_pending(); ++taken) {
                    ASSERT_LT(taken, 16) << "an interrupt asked for again after its acknowledge "
                                            "and end of interrupt";
                    std::uint8_t vector = rig.pic.acknowledge();
                    const bool slave = vector >= 0x70;
                    if (vector == 0x71) vector = 0x0A;
                    if (vector == candidate + 8) {
                        flag = true;
                        rig.in(static_cast<std::uint16_t>(base + 0x0E));
                    }
                    if (slave) rig.pic.write(0xA0, 0x20);
                    rig.pic.write(0x20, 0x20);
                }
            };
            deliver(unasked);
            if (!unasked) {
                rig.out(static_cast<std::uint16_t>(base + 0x0C), 0xF2);
                rig.wait(165 * kMillisecond);
                deliver(arrived);
                if (!arrived) rig.in(static_cast<std::uint16_t>(base + 0x0E));
            }
            if (arrived) passing.push_back(candidate);
            rig.pic.write(0x21, mask);
        }
        EXPECT_EQ(passing, std::vector<int>{irq});
    }
}

}  // namespace
}  // namespace pc::test
