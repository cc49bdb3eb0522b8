/*
 * Checks how the sound module places its output buffer and drives an emulated Sound Blaster.
 * getbptr() sets sptr to the allocated block and sbptr to the part handed to DMA, and freebptr()
 * gives the block back. The playing tests start from init_sounds(), take a mark in the machine's
 * log and compare what was logged after it.
 */
#include "hurdles/soundm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio_devices.h"
#include "platform/memory.h"
#include "platform/sound_blaster_dsp.h"
#include "sb_fixture.h"

namespace hurdles {
namespace {

// DMA channel 1 counts in the low 16 address bits and takes the rest from a page register, so a
// transfer cannot run across a 64 KB boundary.
constexpr std::uint32_t kPage = 0x10000;

class SoundmTest : public testing::SbTest {
  protected:
    // Some tests have already called freebptr() and come here with sptr null, so it must accept a
    // second call.
    void TearDown() override {
        freebptr();
        SbTest::TearDown();
    }
    std::string dma_start(pc::FarPtr p, int length) {
        char words[48];
        std::snprintf(words, sizeof words, "dma1 start %05x %d", p.linear(), length);
        return words;
    }
};

struct PlaceCase {
    std::uint32_t room;  // bytes from the block's start to the next page start
    bool moves_to_next_page;
};

class BufferPlaceTest : public SoundmTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(BufferPlaceTest, OutputBufferLiesInsideOnePageAndInsideTheBlock) {
    const PlaceCase c = GetParam();
    // A filler block puts the next allocation `room` bytes before a page boundary.
    const std::uint32_t heap_start = pc::FarHeap::kFirstSegment * 16u;
    // Going two pages up keeps the filler above zero even for a room of a full page: a heap at
    // 0x12340 would give boundary 0x30000 and, for room 0x10000, a filler of 0xDCC0 bytes.
    const std::uint32_t boundary = (heap_start / kPage + 2) * kPage;
    const std::uint32_t filler_bytes = boundary - c.room - heap_start;
    const pc::FarPtr filler = pc::farmalloc(filler_bytes);
    ASSERT_FALSE(filler.is_null());

    getbptr();
    ASSERT_FALSE(sptr.is_null());
    ASSERT_EQ(sptr.linear(), boundary - c.room);
    EXPECT_EQ(text_pointer(), sbptr);
    if (c.moves_to_next_page) {
        EXPECT_EQ(sbptr.linear(), boundary);
    } else {
        EXPECT_EQ(sbptr.linear(), sptr.linear());
    }
    const std::uint32_t first = sbptr.linear();
    // With room 2048 the last byte is boundary - 1 and the buffer may stay. With 2032 it would
    // reach boundary + 15, so it moves and ends at offset 4079 of the block.
    const std::uint32_t last = first + 2048 - 1;
    EXPECT_EQ(first / kPage, last / kPage);
    EXPECT_GE(first, sptr.linear());
    EXPECT_LT(last, sptr.linear() + 4096);

    const std::uint32_t free_before = m().heap().bytes_free();
    freebptr();
    // All 4096 bytes must return, also where sbptr lies further in than the block's start.
    EXPECT_EQ(m().heap().bytes_free(), free_before + 4096);
    pc::farfree(filler);
}

INSTANTIATE_TEST_SUITE_P(Rooms, BufferPlaceTest,
                         ::testing::Values(PlaceCase{16, true}, PlaceCase{1024, true},
                                           PlaceCase{2032, true}, PlaceCase{2048, false},
                                           PlaceCase{3000 & ~15u, false}, PlaceCase{4096, false},
                                           PlaceCase{kPage, false}),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) {
                             return "Room" + std::to_string(info.param.room);
                         });

TEST_F(SoundmTest, WithoutACardNothingPlays) {
    boot_without_card();
    init_sounds();
    EXPECT_EQ(SB_present(), 0);
    getbptr();
    const std::size_t mark = log_mark();
    dtext_playing(100, 11500);
    play_sound(sbptr, 100, 11500, 1);
    EXPECT_EQ(is_playing(), 0);
    close_sounds();
    EXPECT_TRUE(log_lines("dma1", mark).empty());
    EXPECT_TRUE(log_lines("dsp", mark).empty());
    EXPECT_TRUE(log_lines("vector", mark).empty());
}

TEST_F(SoundmTest, TextPlayingPlaysTheOutputBufferWithoutWaiting) {
    init_sounds();
    ASSERT_EQ(SB_present(), 1);
    getbptr();
    const std::size_t mark = log_mark();
    dtext_playing(1250, 11500);
    EXPECT_EQ(is_playing(), 1);
    EXPECT_EQ(log_lines("dma1 start", mark), std::vector<std::string>{dma_start(sbptr, 1250)});
    // The DSP gets the time constant 256 - 1000000 / 11500 = 170 (0xaa), then the length less one,
    // 1249 = 0x04e1, low byte first.
    EXPECT_EQ(log_lines("dsp", mark),
              (std::vector<std::string>{"dsp 40", "dsp aa", "dsp 14", "dsp e1", "dsp 04"}));
    ASSERT_TRUE(wait_until_quiet());
    EXPECT_EQ(is_playing(), 0);
}

TEST_F(SoundmTest, PlayingWithWaitReturnsWhenTheSampleHasEnded) {
    init_sounds();
    getbptr();
    write_ramp(sbptr, 500, 1);
    const std::size_t mark = log_mark();
    const pc::Time start = m().now();
    play_sound(sbptr, 500, 11500, 1);
    EXPECT_EQ(is_playing(), 0);
    EXPECT_EQ(log_lines("sb irq", mark).size(), 1u);
    // Time constant 170 means 86 microseconds a sample, so 500 samples take at least 43 ms.
    EXPECT_GE(m().now() - start, 500 * 86 * pc::kMicrosecond);
    EXPECT_EQ(m().audio().dsp().dac(), static_cast<std::uint8_t>(1 + 499));
}

TEST_F(SoundmTest, CloseWaitsForTheSampleAndReleasesTheCard) {
    // Read before init_sounds(), so the checks at the end compare with the state from before the
    // card was set up.
    const auto vector = vector_entry(0x0F);
    const std::uint8_t master = master_mask();
    init_sounds();
    getbptr();
    const std::size_t mark = log_mark();
    dtext_playing(1000, 11500);
    close_sounds();
    EXPECT_EQ(SB_present(), 0);
    EXPECT_EQ(log_lines("sb irq", mark).size(), 1u);
    EXPECT_EQ(log_lines("dsp", mark).back(), "dsp d3");
    EXPECT_EQ(vector_entry(0x0F), vector);
    EXPECT_EQ(master_mask(), master);
    freebptr();
    EXPECT_TRUE(sptr.is_null());
    EXPECT_FALSE(m().exit_report().has_errors());
}

}  // namespace
}  // namespace hurdles
