/*
 * Runs the sound card driver on an emulated PC and checks its effects from outside, through the
 * log of card and DMA events, the interrupt masks, the vector table and the device state. A
 * typical test boots a machine, takes snapshots and a log mark, calls the driver and compares. The
 * driver keeps its state in globals, so InitSB has to find port and line before PlaySampleDMA can
 * play, and FreeSB has to put back what InitSB replaced. Time is virtual, so block ends and
 * interrupts fall at predictable moments.
 */
#include "hurdles/sblaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio_devices.h"
#include "platform/dma8237.h"
#include "platform/sound_blaster_dsp.h"
#include "sb_fixture.h"

namespace hurdles {
namespace {

using testing::line_vector;

// The order matters: it is the order in which the driver is expected to try the lines, and a
// line's position here gives the number of test blocks the search should cost.
constexpr std::array<int, 8> kCandidates = {2, 3, 5, 7, 10, 11, 12, 15};
// Vectors the line search touches, and 0x71, through which line 2 arrives on an AT.
constexpr std::array<int, 9> kSearchVectors = {0x0A, 0x0B, 0x0D, 0x0F, 0x72,
                                               0x73, 0x74, 0x77, 0x71};

class SbDriverTest : public testing::SbTest {
  protected:
    std::array<std::uint32_t, kSearchVectors.size()> search_vectors() {
        std::array<std::uint32_t, kSearchVectors.size()> v{};
        for (std::size_t i = 0; i < v.size(); ++i) v[i] = vector_entry(kSearchVectors[i]);
        return v;
    }
    const pc::Dma8237::Channel& channel1() { return m().audio().dma().channel(1); }
};

TEST_F(SbDriverTest, WithoutACardNothingIsFoundAndNothingIsTouched) {
    boot_without_card();
    const auto vectors = search_vectors();
    const std::uint8_t master = master_mask();
    const std::uint8_t slave = slave_mask();
    const std::size_t mark = log_mark();

    InitSB(0, 0);
    EXPECT_EQ(IsSBPresent(), 0);
    EXPECT_EQ(search_vectors(), vectors);
    EXPECT_EQ(master_mask(), master);
    EXPECT_EQ(slave_mask(), slave);
    EXPECT_TRUE(log_lines("vector", mark).empty());
    EXPECT_TRUE(log_lines("dsp", mark).empty());

    // Every call returns at once and plays nothing.
    const pc::FarPtr buffer{0x2000, 0};
    PlaySampleDMA(11500, buffer, 100, 0x14);
    EXPECT_EQ(IsSampleActive(), 0);
    FreeSB(300);
    EXPECT_TRUE(log_lines("dma1", mark).empty());
    EXPECT_TRUE(log_lines("vector", mark).empty());
    EXPECT_FALSE(m().exit_report().has_errors());
}

TEST_F(SbDriverTest, ResetAnswersOnlyAtTheCardsPort) {
    boot_card(0x240, 7);
    struct Case {
        std::uint16_t port;
        int answer;
    };
    for (const Case c : {Case{0x240, 1}, Case{0x210, 0}, Case{0x220, 0}, Case{0x260, 0}})
        EXPECT_EQ(ResetSBPort(c.port), c.answer) << std::hex << c.port;
    // InitSB has not run here, so the port for AskSBVersion is set by hand. The answer carries the
    // major version in the high byte and the minor in the low one: 0x0201 is 2 and 1.
    _SBPort = 0x240;
    EXPECT_EQ(AskSBVersion(), 0x0201);
}

TEST_F(SbDriverTest, SendingGivesUpWaitingAfterTenThousandPollsAndWritesAnyway) {
    // No card: the status port reads 0xFF, busy for ever.
    boot_without_card();
    _SBPort = 0x220;
    const pc::Time start = m().now();
    SendSBByte(0x12);
    const pc::Time spent = m().now() - start;
    // 10 000 status reads and the write, each one port access.
    EXPECT_EQ(spent, 10001 * pc::Machine::kPortCost);
}

struct CardCase {
    std::uint16_t port;
    int irq;
};

std::vector<CardCase> every_port_and_line() {
    std::vector<CardCase> cases;
    for (std::uint16_t port = 0x210; port <= 0x260; port += 0x10)
        for (int irq : kCandidates) cases.push_back({port, irq});
    return cases;
}

class SbCardTest : public SbDriverTest, public ::testing::WithParamInterface<CardCase> {};

TEST_P(SbCardTest, FindsThePortAndLinePlaysOneBlockAndPutsEverythingBack) {
    const CardCase card = GetParam();
    boot_card(card.port, card.irq);
    // Every line but the timer's and the keyboard's closed, the cascade and line 9 too:
    // the driver itself must open what its line needs.
    pc::outportb(0x21, 0xFC);
    pc::outportb(0xA1, 0xFF);
    // Taken after the two mask writes, so the masks FreeSB has to restore are 0xFC and 0xFF, not
    // the ones the machine booted with.
    const auto vectors = search_vectors();
    const std::uint8_t master = master_mask();
    const std::uint8_t slave = slave_mask();
    const int line = pc::SoundBlasterDsp::interrupt_line(card.irq);
    const std::size_t mark = log_mark();

    InitSB(0, 0);
    ASSERT_EQ(IsSBPresent(), 1);
    EXPECT_EQ(AskSBPort(), card.port);
    EXPECT_EQ(AskSBirq(), card.irq);

    // One test block for every candidate up to and including the card's line.
    const auto tried = static_cast<std::size_t>(
        std::find(kCandidates.begin(), kCandidates.end(), card.irq) - kCandidates.begin() + 1);
    EXPECT_EQ(log_lines("dsp 80", mark).size(), tried);

    // Only the card's vector is replaced; its line (and the cascade or line 9) is open,
    // the other lines are as they were.
    const auto after = search_vectors();
    for (std::size_t i = 0; i < kSearchVectors.size(); ++i) {
        if (kSearchVectors[i] == line_vector(card.irq))
            EXPECT_NE(after[i], vectors[i]);
        else
            EXPECT_EQ(after[i], vectors[i]) << std::hex << kSearchVectors[i];
    }
    std::uint8_t want_master = master;
    std::uint8_t want_slave = slave;
    if (card.irq < 8) {
        want_master &= static_cast<std::uint8_t>(~(1u << card.irq));
        if (card.irq == 2) want_slave &= static_cast<std::uint8_t>(~0x02u);
    } else {
        want_master &= 0xFB;
        want_slave &= static_cast<std::uint8_t>(~(1u << (card.irq - 8)));
    }
    EXPECT_EQ(master_mask(), want_master);
    EXPECT_EQ(slave_mask(), want_slave);
    EXPECT_TRUE(m().audio().dsp().speaker_on());

    // Two samples in a row, each one block at time constant 170, each ended by the
    // card's interrupt (so the handler acknowledged the card and ended the interrupt).
    const pc::FarPtr buffer{0x2000, 0x0010};
    write_ramp(buffer, 200);
    for (int round = 0; round < 2; ++round) {
        const std::size_t play = log_mark();
        PlaySampleDMA(11500, buffer, 200, 0x14);
        EXPECT_EQ(IsSampleActive(), 1);
        // Rate 11500 gives 1000000 / 11500 = 86 whole microseconds, so the time constant is 256 -
        // 86 = 170, or 0xAA. The block length is sent less one, low byte first: 199 becomes 0xC7,
        // 0x00.
        EXPECT_EQ(log_lines("dsp", play),
                  (std::vector<std::string>{"dsp 40", "dsp aa", "dsp 14", "dsp c7", "dsp 00"}));
        ASSERT_TRUE(wait_until_quiet()) << round;
        EXPECT_EQ(log_lines("dma1 start", play), std::vector<std::string>{"dma1 start 20010 200"});
        EXPECT_EQ(log_lines("sb irq", play),
                  std::vector<std::string>{"sb irq " + std::to_string(line)});
        // The converter still holds the ramp's last byte: 0x40 + 199 = 263, which cut to eight
        // bits is 7.
        EXPECT_EQ(m().audio().dsp().dac(), static_cast<std::uint8_t>(0x40 + 199));
        EXPECT_EQ(m().pic().in_service(0), 0);
        EXPECT_EQ(m().pic().in_service(1), 0);
    }

    FreeSB(300);
    EXPECT_EQ(IsSBPresent(), 0);
    EXPECT_EQ(log_lines("dsp", mark).back(), "dsp d3");
    EXPECT_FALSE(m().audio().dsp().speaker_on());
    EXPECT_EQ(search_vectors(), vectors);
    EXPECT_EQ(master_mask(), master);
    EXPECT_EQ(slave_mask(), slave);
    EXPECT_FALSE(m().exit_report().has_errors());
}

INSTANTIATE_TEST_SUITE_P(PortsAndLines, SbCardTest, ::testing::ValuesIn(every_port_and_line()),
                         [](const ::testing::TestParamInfo<CardCase>& info) {
                             char name[32];
                             std::snprintf(name, sizeof name, "Port%xIrq%d", info.param.port,
                                           info.param.irq);
                             return std::string(name);
                         });

TEST_F(SbDriverTest, ACardWithoutAWorkingLinePlaysNothingAndLeavesNothingInstalled) {
    // Line 4 is none of the candidates, and it stays masked.
    boot_card(0x220, 4);
    const auto vectors = search_vectors();
    const std::uint8_t master = master_mask();
    const std::uint8_t slave = slave_mask();
    const std::size_t mark = log_mark();

    InitSB(0, 0);
    EXPECT_EQ(IsSBPresent(), 1);
    // Presence and line are separate results: the card answered its reset, but none of the eight
    // test blocks led to a line, so the number is still the start-up value 999.
    EXPECT_EQ(AskSBirq(), 999);
    EXPECT_EQ(log_lines("dsp 80", mark).size(), kCandidates.size());
    EXPECT_EQ(search_vectors(), vectors);
    EXPECT_EQ(master_mask(), master);
    EXPECT_EQ(slave_mask(), slave);
    EXPECT_EQ(log_lines("dsp", mark).back(), "dsp d1");

    const pc::FarPtr buffer{0x2000, 0};
    // Without a working line the end of a block could not be noticed and the sample would stay
    // active, so the call has to be refused although a card is present.
    PlaySampleDMA(11500, buffer, 100, 0x14);
    EXPECT_EQ(IsSampleActive(), 0);
    EXPECT_TRUE(log_lines("dma1", mark).empty());

    const std::size_t close = log_mark();
    FreeSB(300);
    EXPECT_EQ(log_lines("dsp", close), std::vector<std::string>{"dsp d3"});
    EXPECT_TRUE(log_lines("vector", close).empty());
    EXPECT_EQ(master_mask(), master);
    EXPECT_EQ(slave_mask(), slave);
    EXPECT_FALSE(m().exit_report().has_errors());
}

struct DmaCase {
    std::uint32_t address;
    std::uint16_t length;
    int direction;
    std::uint16_t base_address;
    std::uint8_t page;
    std::uint16_t base_count;
    std::uint8_t mode;
};

TEST_F(SbDriverTest, DmaControlProgramsChannelOne) {
    // The controller takes a 16-bit offset and a page: 0x12345 becomes page 1, offset 0x2345. Its
    // count register holds the length less one, so 100 becomes 99 and a single byte becomes 0.
    // Direction 1 gives mode 0x49, memory to card, and direction 0 gives 0x45, card to memory.
    for (const DmaCase c : {
             DmaCase{0x12345, 100, 1, 0x2345, 0x01, 99, 0x49},
             DmaCase{0xFFFFF, 1, 1, 0xFFFF, 0x0F, 0, 0x49},
             DmaCase{0x20000, 0xFFFF, 0, 0x0000, 0x02, 0xFFFE, 0x45},
         }) {
        SetDMACtrl(c.address, c.length, c.direction);
        EXPECT_EQ(channel1().base_address, c.base_address) << std::hex << c.address;
        EXPECT_EQ(channel1().address, c.base_address) << std::hex << c.address;
        EXPECT_EQ(channel1().page, c.page) << std::hex << c.address;
        EXPECT_EQ(channel1().base_count, c.base_count) << std::hex << c.address;
        EXPECT_EQ(channel1().mode, c.mode) << std::hex << c.address;
        EXPECT_FALSE(channel1().masked) << std::hex << c.address;
    }
}

class SbPlaybackTest : public SbDriverTest {
  protected:
    void SetUp() override {
        SbDriverTest::SetUp();
        InitSB(0, 0);
        ASSERT_EQ(AskSBirq(), 7);
    }
    // 0x100 bytes before the page boundary at 0x20000 and 0x100 after it.
    static constexpr pc::FarPtr kAcross{0x1FF0, 0};
    // One sample period at time constant 170.
    static constexpr pc::Time kPeriod = 86 * pc::kMicrosecond;
};

TEST_F(SbPlaybackTest, ASampleAcrossAPageIsTwoBlocksTheSecondFromTheInterrupt) {
    write_ramp(kAcross, 0x200, 0);
    const std::size_t mark = log_mark();
    PlaySampleDMA(11500, kAcross, 0x200, 0x14);
    EXPECT_EQ(log_lines("dma1 start", mark), std::vector<std::string>{"dma1 start 1ff00 256"});
    // These globals describe what is still to be started, not what is playing: 0x200 less the
    // 0x100 bytes up to the boundary leaves 0x100 from 0x20000 on.
    EXPECT_EQ(_SampleDataLen, 0x100);
    EXPECT_EQ(_SampleDataAddr, 0x20000u);

    // Just after the first block's interrupt: the second block runs, still active.
    m().spend(0x101 * kPeriod);
    EXPECT_EQ(log_lines("sb irq", mark).size(), 1u);
    EXPECT_EQ(log_lines("dma1 start", mark),
              (std::vector<std::string>{"dma1 start 1ff00 256", "dma1 start 20000 256"}));
    EXPECT_EQ(IsSampleActive(), 1);
    // Nothing is left to start while the second block still plays, so a zero length here does not
    // mean that the sample has ended.
    EXPECT_EQ(_SampleDataLen, 0);

    ASSERT_TRUE(wait_until_quiet());
    EXPECT_EQ(log_lines("sb irq", mark).size(), 2u);
    EXPECT_EQ(log_lines("dma1 start", mark).size(), 2u);
    EXPECT_EQ(m().audio().dsp().dac(), 0xFF);  // the last byte of the ramp, 0x1FF & 0xFF
    EXPECT_EQ(m().pic().in_service(0), 0);
}

TEST_F(SbPlaybackTest, ASampleEndingExactlyAtThePageEndIsOneBlock) {
    const pc::FarPtr to_end{0x1FF0, 0};
    const std::size_t mark = log_mark();
    PlaySampleDMA(11500, to_end, 0x100, 0x14);
    ASSERT_TRUE(wait_until_quiet());
    EXPECT_EQ(log_lines("dma1 start", mark), std::vector<std::string>{"dma1 start 1ff00 256"});
}

TEST_F(SbPlaybackTest, StoppingDuringTheFirstBlockPreventsTheSecond) {
    const std::size_t mark = log_mark();
    PlaySampleDMA(11500, kAcross, 0x200, 0x14);
    m().spend(0x40 * kPeriod);
    StopSample();
    EXPECT_EQ(IsSampleActive(), 0);
    EXPECT_EQ(log_lines("dsp", mark).back(), "dsp d0");
    m().spend(pc::kSecond);
    EXPECT_EQ(log_lines("dma1 start", mark).size(), 1u);

    // A new sample afterwards plays alone and ends.
    const std::size_t again = log_mark();
    PlaySampleDMA(11500, pc::FarPtr{0x2000, 0}, 50, 0x14);
    ASSERT_TRUE(wait_until_quiet());
    EXPECT_EQ(log_lines("dma1 start", again), std::vector<std::string>{"dma1 start 20000 50"});
}

TEST_F(SbPlaybackTest, AnInterruptWhileStoppingStartsNothingAndChangesNothing) {
    const std::size_t mark = log_mark();
    PlaySampleDMA(11500, kAcross, 0x200, 0x14);
    MaskInterrupt = 1;  // as inside StopSample
    m().spend(0x101 * kPeriod);
    // The card raises its interrupt as usual, but with the flag set the handler must leave both
    // the rest of the sample and the active flag as they are.
    EXPECT_EQ(log_lines("sb irq", mark).size(), 1u);
    EXPECT_EQ(log_lines("dma1 start", mark).size(), 1u);
    EXPECT_EQ(IsSampleActive(), 1);
    EXPECT_EQ(_SampleDataLen, 0x100);
    // The interrupt was still acknowledged and ended.
    EXPECT_EQ(m().pic().in_service(0), 0);
    MaskInterrupt = 0;
}

TEST_F(SbPlaybackTest, ANewSampleStopsThePlayingOne) {
    const std::size_t mark = log_mark();
    PlaySampleDMA(11500, pc::FarPtr{0x2000, 0}, 1000, 0x14);
    m().spend(10 * kPeriod);
    PlaySampleDMA(11500, pc::FarPtr{0x3000, 0}, 20, 0x14);
    const auto dsp = log_lines("dsp", mark);
    EXPECT_NE(std::find(dsp.begin(), dsp.end(), "dsp d0"), dsp.end());
    ASSERT_TRUE(wait_until_quiet());
    EXPECT_EQ(log_lines("dma1 start", mark),
              (std::vector<std::string>{"dma1 start 20000 1000", "dma1 start 30000 20"}));
}

TEST_F(SbPlaybackTest, AnEmptySampleIsNotPlayed) {
    const std::size_t mark = log_mark();
    // A length of 0 has no valid count: 0 less one wraps to 0xFFFF, which the DMA controller takes
    // as 65536 bytes.
    PlaySampleDMA(11500, pc::FarPtr{0x2000, 0}, 0, 0x14);
    EXPECT_EQ(IsSampleActive(), 0);
    EXPECT_TRUE(log_lines("dma1", mark).empty());
}

TEST_F(SbPlaybackTest, WaitEndWaitsForTheSampleOrForTheFrames) {
    const pc::Time frame = pc::kSecond * 1000 / 59940;  // about 16.68 ms
    // Nothing playing: returns at once.
    pc::Time start = m().now();
    WaitEnd(300);
    EXPECT_LT(m().now() - start, pc::kMillisecond);

    // A long sample: three frames at most.
    PlaySampleDMA(11500, pc::FarPtr{0x2000, 0}, 60000, 0x14);
    start = m().now();
    WaitEnd(3);
    EXPECT_EQ(IsSampleActive(), 1);
    // The sample lasts 60000 * 86 us = 5.16 s, so the frame limit ends the wait. It begins
    // somewhere within a frame, and the first of the three may be cut short; hence the lower bound
    // of two.
    EXPECT_GT(m().now() - start, 2 * frame);
    EXPECT_LT(m().now() - start, 3 * frame + pc::kMillisecond);

    // A short one ends first: the wait ends within the frame after it.
    PlaySampleDMA(11500, pc::FarPtr{0x2000, 0}, 100, 0x14);
    start = m().now();
    WaitEnd(300);
    EXPECT_EQ(IsSampleActive(), 0);
    EXPECT_LT(m().now() - start, 100 * kPeriod + frame + pc::kMillisecond);
}

TEST_F(SbPlaybackTest, FreeSBLetsTheSampleFinishFirst) {
    write_ramp(pc::FarPtr{0x2000, 0}, 1000, 0);
    const std::size_t mark = log_mark();
    PlaySampleDMA(11500, pc::FarPtr{0x2000, 0}, 1000, 0x14);
    // 1000 bytes last 86 ms, a little over five frames and well inside the limit of 300, so the
    // sample must play to its last byte, 999 & 0xFF = 0xE7.
    FreeSB(300);
    EXPECT_EQ(log_lines("sb irq", mark).size(), 1u);
    EXPECT_EQ(m().audio().dsp().dac(), static_cast<std::uint8_t>(999 & 0xFF));
    EXPECT_FALSE(m().exit_report().has_errors());
}

TEST_F(SbPlaybackTest, FreeSBAfterAShortWaitLeavesNothingRunning) {
    PlaySampleDMA(11500, pc::FarPtr{0x2000, 0}, 60000, 0x14);
    FreeSB(1);
    EXPECT_EQ(IsSampleActive(), 0);
    EXPECT_FALSE(m().audio().dsp().busy());
    // Longer than the 5.16 s the sample would have lasted, so a block left running would end in
    // here and raise an interrupt after FreeSB is done.
    m().spend(6 * pc::kSecond);
    EXPECT_FALSE(m().exit_report().has_errors());
    EXPECT_EQ(m().pic().in_service(0), 0);
}

}  // namespace
}  // namespace hurdles
