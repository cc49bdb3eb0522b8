/*
 * Plays samples through the emulated card and checks the result in the machine's log, the DMA
 * registers and the interrupt vectors. SetUp() loads the samples and builds the log line that each
 * block of the explosion and the miss must leave when its transfer starts. A typical test takes a
 * log mark, calls sound_hit() or sound_miss(), lets virtual time pass with run() and compares the
 * starts logged since the mark. The tests that need another configuration boot a second machine
 * and repeat the reset of the globals, the files and load_samples() themselves.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio_devices.h"
#include "shooter/sample_block.h"
#include "support/shooter_fixture.h"

namespace shooter {
namespace {

namespace sb = sample_block;
using pc::kMillisecond;
using testing::ramp;

using Strings = std::vector<std::string>;

// A Sound Blaster chosen in the configuration, the card present (0x220, line 7) and the
// four samples on disk: "expl.sam" and "mon.sam" of 1 000 bytes each.
class CardTest : public testing::ShooterTest {
  protected:
    void SetUp() override {
        ShooterTest::SetUp();
        write_samples();
        snd_blaster = 1;
        bios_line7_ = pc::getvect(0x0F);
        load_samples();
        ASSERT_EQ(sb_in_use, 1);
        const std::vector<pc::FarPtr> e = blocks(samples[kSampleExplosion]);
        const std::vector<pc::FarPtr> m = blocks(samples[kSampleMonster]);
        // Guards the indexing below: 1 000 bytes give a block of 512 and one of 488.
        ASSERT_EQ(e.size(), 2u);
        ASSERT_EQ(m.size(), 2u);
        e1_ = start_line(e[0]);
        e2_ = start_line(e[1]);
        m1_ = start_line(m[0]);
        m2_ = start_line(m[1]);
    }

    // Passing false only leaves "expl.sam" unwritten; a copy already on disk stays, so the caller
    // has to remove it first.
    void write_samples(bool with_explosion = true) {
        if (with_explosion) write_file("expl.sam", ramp(1000, 0x10));
        write_file("mon.sam", ramp(1000, 0x90));
        write_file("kam.sam", ramp(300));
        write_file("mons.sam", ramp(300));
    }

    static std::vector<pc::FarPtr> blocks(pc::FarPtr first) {
        std::vector<pc::FarPtr> v;
        // The limit of 10 ends the walk even if the chain loops; SetUp() then fails on the size
        // instead of hanging.
        for (pc::FarPtr b = first; !b.is_null() && v.size() < 10; b = sb::next(b)) v.push_back(b);
        return v;
    }
    // The log line of the DSP starting the block's transfer: its data's physical
    // address and its length.
    static std::string start_line(pc::FarPtr block) {
        char line[64];
        // Has to match the log's own text exactly, since the tests compare whole lines: a linear
        // address of five hex digits, then the length in decimal.
        std::snprintf(line, sizeof line, "dma1 start %05x %d", (block + sb::kData).linear(),
                      sb::length(block));
        return line;
    }
    Strings starts(std::size_t mark) { return log_lines("dma1 start", mark); }

    pc::Isr bios_line7_ = nullptr;
    std::string e1_, e2_, m1_, m2_;
};

TEST_F(CardTest, ASampleOf1000BytesPlaysAsBlocksOf512And488) {
    const std::size_t mark = log_mark();
    sound_hit();
    EXPECT_EQ(sb_prio, kPriorityHit);
    // The DMA channel is programmed with the block's length minus 1.
    const pc::Dma8237::Channel& ch = m().audio().dma().channel(1);
    const pc::FarPtr first = samples[kSampleExplosion];
    EXPECT_EQ(ch.base_count, 511);
    EXPECT_EQ(ch.base_address, pc::peek(first + sb::kOffset));
    EXPECT_EQ(ch.page, pc::peekb(first + sb::kPage));

    run(50 * kMillisecond);
    EXPECT_EQ(starts(mark), Strings{e1_});  // 512 samples at 10 000 a second: 51.2 ms
    // 53 ms in all, just past the 51.2 ms of the first block, so its interrupt has come and
    // started the second.
    run(3 * kMillisecond);
    EXPECT_EQ(starts(mark), (Strings{e1_, e2_}));
    EXPECT_EQ(ch.base_count, 487);
    run(100 * kMillisecond);
    EXPECT_EQ(starts(mark), (Strings{e1_, e2_}));
    // Each block sends its own rate and length. The length goes out minus 1, low byte first: ff 01
    // is 0x1FF = 511, e7 01 is 0x1E7 = 487.
    EXPECT_EQ(log_lines("dsp ", mark),
              (Strings{"dsp 40", "dsp 9c", "dsp 14", "dsp ff", "dsp 01",  //
                       "dsp 40", "dsp 9c", "dsp 14", "dsp e7", "dsp 01"}));
    EXPECT_EQ(log_lines("sb irq", mark), (Strings{"sb irq 7", "sb irq 7"}));
    EXPECT_EQ(sb_prio, 0);
    // Every byte went through: the DSP holds the sample's last one.
    EXPECT_EQ(m().audio().dsp().dac(), static_cast<std::uint8_t>(0x10 + 999));
    EXPECT_FALSE(m().audio().dma_running());
}

enum class Sound { kHit, kMiss };

struct PriorityCase {
    const char* name;
    Sound first;
    // Picks the moment of the second sound: 10 falls in the first block (up to 51.2 ms), 60 in the
    // second (up to 100 ms), 200 after the end.
    int delay_ms;
    Sound second;
    const char* expected;  // the blocks started: e1 e2 of the explosion, m1 m2 of the miss
};

// A sound that wins waits for the playing block to end and then starts from its own first block.
// With hits at 0 and 10 ms, e1 runs out, the queued hit starts with e1 again and e2 follows; the
// first hit's e2 is not played. A miss during a hit is forgotten, not queued.
TEST_F(CardTest, PriorityRule) {
    const PriorityCase cases[] = {
        {"miss during a hit is dropped", Sound::kHit, 10, Sound::kMiss, "e1 e2"},
        {"miss during the hit's second block", Sound::kHit, 60, Sound::kMiss, "e1 e2"},
        {"hit during a miss replaces it after the block", Sound::kMiss, 10, Sound::kHit,
         "m1 e1 e2"},
        {"hit during the miss's second block", Sound::kMiss, 60, Sound::kHit, "m1 m2 e1 e2"},
        {"two quick hits", Sound::kHit, 10, Sound::kHit, "e1 e1 e2"},
        {"two quick misses", Sound::kMiss, 10, Sound::kMiss, "m1 m1 m2"},
        {"miss after the hit has ended", Sound::kHit, 200, Sound::kMiss, "e1 e2 m1 m2"},
    };
    auto play = [](Sound s) { s == Sound::kHit ? sound_hit() : sound_miss(); };
    for (const PriorityCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t mark = log_mark();
        play(c.first);
        run(c.delay_ms * kMillisecond);
        play(c.second);
        run(400 * kMillisecond);
        // The next case needs an idle card, or the rest of this one would change which sound wins.
        ASSERT_EQ(sb_prio, 0);
        std::string got;
        for (const std::string& line : starts(mark)) {
            if (!got.empty()) got += ' ';
            // Address and length together identify a block; "?" makes a start outside the two
            // samples show up in the comparison.
            got += line == e1_   ? "e1"
                   : line == e2_ ? "e2"
                   : line == m1_ ? "m1"
                   : line == m2_ ? "m2"
                                 : "?";
        }
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(CardTest, AQueuedHitStartsAtTheEndOfTheCurrentBlock) {
    const std::size_t mark = log_mark();
    sound_miss();
    run(10 * kMillisecond);
    sound_hit();
    EXPECT_EQ(sb_pending, samples[kSampleExplosion]);
    // 50 ms since the miss started, still inside its first block; the next 3 ms cross the block's
    // end at 51.2 ms.
    run(40 * kMillisecond);
    EXPECT_EQ(starts(mark), Strings{m1_});
    run(3 * kMillisecond);
    EXPECT_EQ(starts(mark), (Strings{m1_, e1_}));
    EXPECT_TRUE(sb_pending.is_null());
    EXPECT_EQ(sb_prio, kPriorityHit);
}

TEST_F(CardTest, SoundSwitchedOffStartsNothingButLetsThePlayingSampleFinish) {
    // Sets both speaker bits, which are 0 after loading, so that the check after sound_off() can
    // tell whether they were touched.
    pc::outportb(0x61, pc::inportb(0x61) | 0x03);
    const std::size_t mark = log_mark();
    sound_hit();
    run(10 * kMillisecond);
    sound_off();
    EXPECT_EQ(sound_on, 0);
    EXPECT_EQ(m().port_b().value() & 0x03, 0x03);  // the card does not need the speaker off
    // With the sound on, this hit would be queued and e1 would start a second time, as for two
    // quick hits.
    sound_hit();
    sound_miss();
    run(300 * kMillisecond);
    EXPECT_EQ(starts(mark), (Strings{e1_, e2_}));
    sound_hit();
    run(300 * kMillisecond);
    EXPECT_EQ(starts(mark), (Strings{e1_, e2_}));
    // Sounds requested while it was off are not made up for: only the new miss adds blocks.
    sound_on_again();
    sound_miss();
    run(300 * kMillisecond);
    EXPECT_EQ(starts(mark), (Strings{e1_, e2_, m1_, m2_}));
}

TEST_F(CardTest, LoadSamplesInstallsTheHandlerAndLeavesTheSpeakerReady) {
    EXPECT_EQ(pc::getvect(0x0F), &sb_irq_handler);
    EXPECT_EQ(sb_saved_vector, bios_line7_);
    EXPECT_EQ(log_lines("pit2 divisor"), Strings{"pit2 divisor 39"});
    EXPECT_EQ(m().port_b().value() & 0x03, 0);
    EXPECT_FALSE(m().audio().speaker_sounding());
    for (const pc::FarPtr& s : samples) EXPECT_FALSE(s.is_null());
}

TEST_F(CardTest, ShutdownWaitsForTheSampleThenReleasesTheCard) {
    const std::size_t mark = log_mark();
    sound_hit();
    run(10 * kMillisecond);
    // Only 10 ms of the sample's 100 ms have passed, so the second block and both interrupts have
    // to happen while this call waits.
    sound_shutdown();
    EXPECT_EQ(sb_prio, 0);
    EXPECT_EQ(starts(mark), (Strings{e1_, e2_}));
    EXPECT_EQ(log_lines("sb irq", mark).size(), 2u);
    EXPECT_EQ(log_lines("dsp ", mark).back(), "dsp d3");
    EXPECT_GE(m().now(), 102 * kMillisecond);
    EXPECT_FALSE(m().audio().dsp().speaker_on());
    EXPECT_EQ(pc::getvect(0x0F), bios_line7_);
    const pc::ExitReport report = m().exit_report();
    EXPECT_TRUE(report.vectors_replaced.empty());
    EXPECT_FALSE(report.dma_running);
}

TEST_F(CardTest, AMissingSampleIsSkippedSilently) {
    boot();
    // The globals outlive the machine; without the reset the sample pointers and the saved vector
    // would still refer to the one that SetUp() used.
    testing::reset_shooter_globals();
    std::filesystem::remove(dir() / "expl.sam");
    write_samples(false);
    snd_blaster = 1;
    load_samples();
    ASSERT_EQ(sb_in_use, 1);
    EXPECT_TRUE(samples[kSampleExplosion].is_null());
    const std::size_t mark = log_mark();
    sound_hit();
    run(100 * kMillisecond);
    EXPECT_TRUE(log_lines("dsp", mark).empty());
    // A priority raised for a sample that isn't there would have no interrupt to bring it down
    // again, and the miss below would be dropped.
    EXPECT_EQ(sb_prio, 0);
    sound_miss();
    run(200 * kMillisecond);
    EXPECT_EQ(starts(mark).size(), 2u);
}

TEST_F(CardTest, NoSoundPlaysNothingAndLeavesTheCardAlone) {
    boot();
    testing::reset_shooter_globals();
    write_samples();
    snd_none = 1;
    load_samples();
    EXPECT_EQ(sb_in_use, 0);
    EXPECT_FALSE(samples[kSampleExplosion].is_null());
    EXPECT_EQ(pc::peekb(samples[kSampleExplosion] + sb::kFirst), 1);  // a block chain
    sound_hit();
    sound_miss();
    run(200 * kMillisecond);
    EXPECT_TRUE(log_lines("dsp").empty());
    EXPECT_TRUE(log_lines("dma").empty());
    EXPECT_EQ(m().port_b().value() & 0x03, 0);
    EXPECT_TRUE(m().exit_report().vectors_replaced.empty());
}

TEST_F(CardTest, WithoutACardTheGameIsSilentAndNothingIsInstalled) {
    boot([](pc::MachineConfig& c) { c.sb_present = false; });
    testing::reset_shooter_globals();
    write_samples();
    snd_blaster = 1;
    const std::uint8_t mask = pc::inportb(0x21);
    load_samples();
    EXPECT_EQ(sb_in_use, 0);
    EXPECT_FALSE(samples[kSampleExplosion].is_null());
    sound_hit();
    sound_miss();
    run(200 * kMillisecond);
    EXPECT_EQ(sb_prio, 0);
    EXPECT_TRUE(log_lines("dma").empty());
    EXPECT_TRUE(log_lines("sb irq").empty());
    EXPECT_EQ(pc::inportb(0x21), mask);
    // Shutting down has to be harmless when no card was taken into use: there is no saved vector
    // to put back.
    sound_shutdown();
    EXPECT_TRUE(m().exit_report().vectors_replaced.empty());
    EXPECT_TRUE(log_lines("vector").empty());
}

}  // namespace
}  // namespace shooter
