// The FM chip: the timer test the programs use to find it, its status bits, and register
// writes reaching the synthesis at their virtual time.
#include "platform/opl2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/platform/audio_test_rig.h"

namespace pc::test {
namespace {

// The FM timer test of the programs' card probe, at address port `port`: each register
// write followed by the probe's busy waits (taken here as 100 and 600 us).
bool fm_timer_test(AudioRig& rig, std::uint16_t port) {
    auto write = [&](std::uint8_t reg, std::uint8_t value) {
        rig.out(port, reg);
        rig.wait(100 * kMicrosecond);
        rig.out(static_cast<std::uint16_t>(port + 1), value);
        rig.wait(600 * kMicrosecond);
    };
    auto poll = [&](std::uint8_t expected) {
        for (int i = 0; i < 64; ++i) {
            if ((rig.in(port)&0xE0) == expected) return true;
        }
        return false;
    };
    write(0x01, 0x00);
    write(0x04, 0x60);
    write(0x04, 0x80);
    if (!poll(0x00)) return false;
    write(0x02, 0xFF);
    write(0x04, 0x21);
    if (!poll(0xC0)) return false;
    write(0x04, 0x60);
    write(0x04, 0x80);
    return true;
}

TEST(Opl2, TimerTestFindsTheChipOfACard) {
    for (std::uint16_t port : {0x228, 0x220, 0x388}) {
        SCOPED_TRACE(port);
        AudioRig rig;
        EXPECT_TRUE(fm_timer_test(rig, port));
        EXPECT_EQ(rig.in(port)&0xE0, 0x00);  // flags reset at the end
    }
}

TEST(Opl2, TimerTestFailsWithoutACard) {
    MachineConfig cfg;
    cfg.sb_present = false;
    for (std::uint16_t port : {0x228, 0x388}) {
        AudioRig rig(cfg);
        EXPECT_FALSE(fm_timer_test(rig, port));
        EXPECT_EQ(rig.in(port), 0xFF);
    }
}

class Opl2Timers : public ::testing::Test {
  protected:
    void reg(std::uint8_t r, std::uint8_t v) {
        rig.audio->opl().write_register(rig.scheduler.now(), r, v);
    }
    std::uint8_t status() { return rig.audio->opl().status() & 0xE0; }
    AudioRig rig;
};

TEST_F(Opl2Timers, Timer1OverflowsAfterItsPresetIn80usSteps) {
    reg(0x02, 0xFF);
    reg(0x04, 0x21);  // start timer 1, mask timer 2
    const Time start = rig.scheduler.now();
    rig.run_until(start + 80 * kMicrosecond - 1);
    EXPECT_EQ(status(), 0x00);
    rig.run_until(start + 80 * kMicrosecond);
    EXPECT_EQ(status(), 0xC0);
    reg(0x04, 0x80);  // reset the flags; the timer goes on
    EXPECT_EQ(status(), 0x00);
    rig.run_until(start + 160 * kMicrosecond);
    EXPECT_EQ(status(), 0xC0);

    reg(0x04, 0x00);  // stop
    reg(0x04, 0x80);
    reg(0x02, 0x00);
    reg(0x04, 0x01);
    const Time again = rig.scheduler.now();
    rig.run_until(again + 256 * 80 * kMicrosecond - 1);
    EXPECT_EQ(status(), 0x00);
    rig.run_until(again + 256 * 80 * kMicrosecond);
    EXPECT_EQ(status(), 0xC0);
}

TEST_F(Opl2Timers, Timer2CountsIn320usStepsAndMasksWork) {
    reg(0x03, 0xFE);
    reg(0x04, 0x02);
    const Time start = rig.scheduler.now();
    rig.run_until(start + 640 * kMicrosecond - 1);
    EXPECT_EQ(status(), 0x00);
    rig.run_until(start + 640 * kMicrosecond);
    EXPECT_EQ(status(), 0xA0);

    // A masked timer runs but sets no flag.
    reg(0x04, 0x80);
    reg(0x02, 0xF0);
    reg(0x04, 0x41);  // timer 1 started but masked
    rig.run_until(rig.scheduler.now() + 10 * kMillisecond);
    EXPECT_EQ(status(), 0x00);
    // With bit 7 set the other bits are ignored: the mask stays.
    reg(0x04, 0x81);
    rig.run_until(rig.scheduler.now() + 10 * kMillisecond);
    EXPECT_EQ(status(), 0x00);
}

constexpr std::uint8_t kKeyOn440 = 0x32;  // key on, block 4, F-number 0x244: 439.99 Hz

// The first sample above the core's idle noise (a released operator gives -1 steps).
std::int64_t first_sounding(const std::vector<float>& x, std::size_t from = 0) {
    for (std::size_t i = from; i < x.size(); ++i) {
        if (std::fabs(x[i]) > 1e-3f) return static_cast<std::int64_t>(i);
    }
    return -1;
}

TEST(Opl2, RegisterWritesTakeEffectAtTheirVirtualTime) {
    AudioRig rig(MachineConfig{}, true);
    Opl2& opl = rig.audio->opl();
    sine_voice(opl, 0);
    const Time on = 10 * kMillisecond;
    const Time off = 30 * kMillisecond;
    const Time again = 2500 * kMillisecond;
    opl.write_register(on, 0xB0, kKeyOn440);
    opl.write_register(off, 0xB0, 0x12);  // key off
    opl.write_register(again, 0xB0, kKeyOn440);
    // Rendered in one go after all the writes: each still acts at its own time.
    std::vector<float> out(static_cast<std::size_t>(mix_samples_final(2600 * kMillisecond)));
    opl.render(2600 * kMillisecond, out);

    const std::int64_t onset = mix_position(on).sample + 1 + kMixDelay;
    const std::int64_t first = first_sounding(out);
    EXPECT_GE(first, onset);
    EXPECT_LE(first, onset + 2);  // the attack needs a sample or two to rise above the noise
    for (std::int64_t i = 0; i < onset; ++i) ASSERT_EQ(out[static_cast<std::size_t>(i)], 0.0f) << i;
    // Sounding until the key-off, then the fast release ends within a few milliseconds.
    const auto release_end = static_cast<std::size_t>(mix_position(off + 20 * kMillisecond).sample);
    const double during =
        rms(std::span<const float>(out).subspan(static_cast<std::size_t>(onset) + 200, 400));
    EXPECT_GT(during, 0.02);
    const std::int64_t next = first_sounding(out, release_end);
    // The second note (after more than a second of silence) starts on time too.
    const std::int64_t second = mix_position(again).sample + 1 + kMixDelay;
    EXPECT_GE(next, second);
    EXPECT_LE(next, second + 2);
}

TEST(Opl2, NoteOf440HzMeasures440HzAtTheHostRate) {
    AudioRig rig;
    sine_voice(rig.audio->opl(), 0);
    rig.audio->opl().write_register(0, 0xB0, kKeyOn440);
    rig.render_until(1600 * kMillisecond);
    const auto x = to_float(std::span<const std::int16_t>(rig.sink.frames).subspan(24000, 48000));
    EXPECT_NEAR(zero_crossing_hz(x, 48000.0), 439.99, 0.1);
    EXPECT_GT(tone_amplitude(x, 439.99, 48000.0), 0.05);
}

// Waveform select (registers 0xE0-0xF5) acts only while bit 5 of register 1 is set.
TEST(Opl2, WaveformSelectNeedsTheEnableBit) {
    auto signs = [](bool enable) {
        AudioRig rig;
        Opl2& opl = rig.audio->opl();
        sine_voice(opl, 0);
        opl.write_register(0, 0x01, enable ? 0x20 : 0x00);
        opl.write_register(0, 0xE3, 0x01);  // carrier: half sine
        opl.write_register(0, 0xB0, kKeyOn440);
        std::vector<float> out(20000);
        opl.render(kSecond, out);
        const auto [lo, hi] = std::minmax_element(out.begin() + 1000, out.end());
        return std::pair{*lo, *hi};
    };
    const auto [lo_off, hi_off] = signs(false);
    EXPECT_LT(lo_off, -0.05f);
    EXPECT_GT(hi_off, 0.05f);
    const auto [lo_on, hi_on] = signs(true);
    // Half a sine: one polarity only.
    EXPECT_TRUE(lo_on > -0.001f || hi_on < 0.001f) << lo_on << " " << hi_on;
}

TEST(Opl2, LogsEveryDataWrite) {
    AudioRig rig;
    rig.out(0x388, 0x20);
    rig.out(0x389, 0x01);
    rig.out(0x228, 0xB0);
    rig.out(0x229, 0x32);
    const std::string& log = rig.log.captured();
    EXPECT_NE(log.find(" opl 20 01\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" opl b0 32\n"), std::string::npos) << log;
    EXPECT_EQ(rig.audio->opl().register_value(0xB0), 0x32);
}

}  // namespace
}  // namespace pc::test
