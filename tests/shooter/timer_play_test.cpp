/*
 * Tests the samples that the timer service sends out byte by byte, to the PC speaker or to the
 * parallel port. A sound call sets three shared variables: probka_adr points to the next byte,
 * probka_koniec holds the offset of the end and probka_aktywna the priority. The timer service
 * then advances the pointer as virtual time passes and sets the priority to 0 at the end. A test
 * loads its samples and installs the timer, usually through start(), triggers sounds and watches
 * these variables or the output itself; installed_ tells TearDown() to take the timer off again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "common/zegar.h"
#include "platform/audio_devices.h"
#include "shooter/sample_block.h"
#include "support/shooter_fixture.h"

namespace shooter {
namespace {

namespace sb = sample_block;
using pc::kMicrosecond;
using pc::kMillisecond;
using testing::ramp;

// n bytes alternating above and below the zero line, starting above: on the speaker
// every byte changes the bits of port 0x61.
std::vector<std::uint8_t> alternating(std::size_t n) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = i % 2 == 0 ? 0xF0 : 0x10;
    return v;
}

// Samples played by the timer service in mode 1 (PC speaker) or 2 (parallel port).
class TimerPathTest : public testing::ShooterTest {
  protected:
    // Odd, so that the last byte is a high one: the speaker bits end at 3, and a lost last byte
    // would leave them at 0.
    static constexpr std::size_t kHitBytes = 101;
    static constexpr std::size_t kMissBytes = 2000;

    void start(int mode, const std::vector<std::uint8_t>& hit,
               const std::vector<std::uint8_t>& miss) {
        write_file("expl.sam", hit);
        write_file("mon.sam", miss);
        write_file("kam.sam", ramp(10));
        write_file("mons.sam", ramp(10));
        if (mode == 1) {
            snd_speaker = 1;
        } else {
            // Taken for every mode other than 1. The port is set twice, in the configuration and
            // in the timer service.
            snd_lpt = 1;
            lpt_port = 0x378;
            ustaw_port_dac(lpt_port);
        }
        load_samples();
        przywroc_zegar();
        inicjuj_zegar_tryb(mode);
        installed_ = true;
    }
    void TearDown() override {
        // Has to come before the base class ends the machine in which the timer is installed.
        if (installed_) przywroc_zegar();
        ShooterTest::TearDown();
    }

    static pc::FarPtr buffer(int index) { return sb::buffer(samples[index]); }
    static pc::FarPtr playing() { return pc::FarPtr{probka_adr->seg, probka_adr->off}; }

    // The values an output takes while `dt` passes, each change once.
    template <typename Read>
    std::vector<std::uint8_t> record(pc::Time dt, Read read) {
        std::vector<std::uint8_t> seen;
        std::uint8_t last = read();
        // A byte lasts about 97 microseconds (2 000 take 194 ms), so steps of 10 read each one
        // several times. Equal neighbours merge into one entry and the value at the start is not
        // recorded; hence samples whose neighbouring bytes differ at the output.
        for (pc::Time t = 0; t < dt; t += 10 * kMicrosecond) {
            run(10 * kMicrosecond);
            const std::uint8_t v = read();
            if (v != last) seen.push_back(v);
            last = v;
        }
        return seen;
    }
    std::uint8_t speaker_bits() { return m().port_b().value() & 0x03; }

    bool installed_ = false;
};

TEST_F(TimerPathTest, SpeakerGetsEveryByteOfTheSampleTheLastIncluded) {
    start(1, alternating(kHitBytes), alternating(kMissBytes));
    sound_hit();
    EXPECT_EQ(*probka_aktywna, kPriorityHit);
    // The 101 bytes take about 10 ms; the rest of the time would reveal output after the end.
    const auto seen = record(30 * kMillisecond, [this] { return speaker_bits(); });
    std::vector<std::uint8_t> expected;
    for (std::size_t i = 0; i < kHitBytes; ++i) expected.push_back(i % 2 == 0 ? 3 : 0);
    EXPECT_EQ(seen, expected);
    // Finished: the port keeps the last byte, the pointer stands at the end.
    EXPECT_EQ(*probka_aktywna, 0);
    EXPECT_EQ(speaker_bits(), 3);
    EXPECT_EQ(playing(), buffer(kSampleExplosion) + static_cast<int>(kHitBytes));
    EXPECT_EQ(*probka_koniec, buffer(kSampleExplosion).off + kHitBytes);
}

TEST_F(TimerPathTest, ParallelPortGetsEveryByteUnchanged) {
    // Starts at 1 so that the first byte is a change from a port at 0. The 600 bytes take about 58
    // ms of the 80 recorded.
    const auto hit = ramp(600, 1);
    start(2, hit, ramp(kMissBytes));
    sound_hit();
    const auto seen = record(80 * kMillisecond, [this] { return m().audio().lpt().data(0); });
    EXPECT_EQ(seen, hit);
    EXPECT_EQ(*probka_aktywna, 0);
    EXPECT_EQ(m().audio().lpt().data(0), hit.back());
}

struct CutCase {
    const char* name;
    bool first_hit;
    bool second_hit;
    bool second_plays;  // else the first one goes on
};

TEST_F(TimerPathTest, ANewSoundOfEqualOrHigherPriorityCutsTheRunningOneAtOnce) {
    start(1, alternating(kHitBytes), alternating(kMissBytes));
    const CutCase cases[] = {
        {"hit during a miss", false, true, true},
        {"hit during a hit restarts it", true, true, true},
        {"miss during a miss restarts it", false, false, true},
        {"miss during a hit is dropped", true, false, false},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.first_hit ? sound_hit() : sound_miss();
        // Both samples are still running at 3 ms: the shorter one lasts about 10 ms.
        run(3 * kMillisecond);
        const pc::FarPtr before = playing();
        c.second_hit ? sound_hit() : sound_miss();
        const int second = c.second_hit ? kSampleExplosion : kSampleMonster;
        const int first = c.first_hit ? kSampleExplosion : kSampleMonster;
        if (c.second_plays) {
            EXPECT_EQ(playing(), buffer(second));
            EXPECT_EQ(*probka_aktywna, c.second_hit ? kPriorityHit : kPriorityMiss);
            // The end has to change together with the pointer, or the new sample would stop at the
            // old one's end.
            EXPECT_EQ(*probka_koniec, buffer(second).off + sb::length(samples[second]));
        } else {
            // No time passes between the two readings, so a dropped sound leaves the pointer on
            // exactly the same byte.
            EXPECT_EQ(playing(), before);
            EXPECT_EQ(playing().seg, buffer(first).seg);
            EXPECT_EQ(*probka_aktywna, kPriorityHit);
        }
        // Longer than the 194 ms of the miss. The service must be idle before the next case, or a
        // hit still running would block a first miss.
        run(300 * kMillisecond);
        ASSERT_EQ(*probka_aktywna, 0);
    }
}

TEST_F(TimerPathTest, SoundOffSilencesTheSpeakerStartsNothingAndLetsTheSampleFinish) {
    start(1, alternating(kHitBytes), alternating(kMissBytes));
    sound_miss();
    run(5 * kMillisecond);
    // Turns both bits on whatever byte was played last, so that the 0 below is the work of
    // sound_off().
    pc::outportb(0x61, pc::inportb(0x61) | 0x03);
    sound_off();
    EXPECT_EQ(speaker_bits(), 0);
    sound_hit();  // not started: the miss goes on
    EXPECT_EQ(*probka_aktywna, kPriorityMiss);
    // 155 ms since the miss began, short of its 194; the next 100 ms pass its end.
    run(150 * kMillisecond);
    EXPECT_EQ(*probka_aktywna, kPriorityMiss);  // 2 000 bytes take 194 ms
    run(100 * kMillisecond);
    EXPECT_EQ(*probka_aktywna, 0);
    EXPECT_EQ(playing(), buffer(kSampleMonster) + static_cast<int>(kMissBytes));

    // Now nothing is playing, so it is the switch and not a running sample that stops this hit.
    sound_hit();
    EXPECT_EQ(*probka_aktywna, 0);
    sound_on_again();
    sound_hit();
    EXPECT_EQ(*probka_aktywna, kPriorityHit);
}

TEST_F(TimerPathTest, AMissingSampleIsSkippedSilently) {
    write_file("mon.sam", {});  // empty: not loaded
    snd_speaker = 1;
    write_file("expl.sam", alternating(kHitBytes));
    load_samples();
    inicjuj_zegar_tryb(1);
    installed_ = true;
    EXPECT_TRUE(samples[kSampleMonster].is_null());
    EXPECT_TRUE(samples[2].is_null());  // kam.sam is not there at all
    // The priority has to stay 0, or the service would be set going without a sample to play.
    sound_miss();
    EXPECT_EQ(*probka_aktywna, 0);
    EXPECT_TRUE(record(10 * kMillisecond, [this] { return speaker_bits(); }).empty());
    sound_hit();
    EXPECT_EQ(*probka_aktywna, kPriorityHit);
}

TEST_F(TimerPathTest, NoSoundHandsNothingToTheTimer) {
    snd_none = 1;
    write_file("expl.sam", alternating(kHitBytes));
    write_file("mon.sam", alternating(kHitBytes));
    load_samples();
    inicjuj_zegar_tryb(0);
    installed_ = true;
    sound_hit();
    sound_miss();
    // Both files are on disk, so the silence comes from snd_none and not from missing samples.
    EXPECT_EQ(*probka_aktywna, 0);
}

}  // namespace
}  // namespace shooter
