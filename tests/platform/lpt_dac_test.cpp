// The converter on the parallel port: each byte held until the next one, at the time it
// was written.
#include "platform/lpt_dac.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/audio_test_rig.h"

namespace pc::test {
namespace {

// The converter's own output at the mixer's rate, up to t.
std::vector<float> render_lpt(AudioRig& rig, Time t) {
    std::vector<float> out(static_cast<std::size_t>(mix_samples_final(t)));
    rig.audio->lpt().render(t, out);
    return out;
}

std::int64_t sample_of(Time t) {
    return mix_position(t).sample + kMixDelay;
}

TEST(LptDac, HoldsEachValueFromItsWriteToTheNext) {
    AudioRig rig;
    rig.run_until(10 * kMillisecond);
    rig.bus.out(0x378, 0xC0);
    rig.run_until(60 * kMillisecond);
    rig.bus.out(0x378, 0x40);
    rig.run_until(100 * kMillisecond);
    const auto x = render_lpt(rig, 100 * kMillisecond);

    const std::int64_t up = sample_of(10 * kMillisecond);
    const std::int64_t down = sample_of(60 * kMillisecond);
    // Silence (0x80) before the first write.
    for (std::int64_t i = 0; i < up - kMixDelay; ++i)
        ASSERT_EQ(x[static_cast<std::size_t>(i)], 0.0f);
    // The step is centred on its write.
    EXPECT_LT(x[static_cast<std::size_t>(up - 2)], 0.25f);
    EXPECT_GT(x[static_cast<std::size_t>(up + 2)], 0.25f);
    // Held (after the converter's filter settles) for the whole 50 ms: 0xC0 is +0.5.
    for (std::int64_t i = up + 60; i < down - kMixDelay; ++i) {
        ASSERT_NEAR(x[static_cast<std::size_t>(i)], 0.5f, 1e-3f) << i;
    }
    EXPECT_GT(x[static_cast<std::size_t>(down - 2)], 0.0f);
    EXPECT_LT(x[static_cast<std::size_t>(down + 2)], 0.0f);
    EXPECT_NEAR(x.back(), -0.5f, 1e-3f);
    EXPECT_EQ(rig.bus.in(0x378), 0x40);  // the data latch reads back
}

TEST(LptDac, PortsOfBothAdaptersAndTheirRegisters) {
    MachineConfig cfg;
    cfg.lpt2 = 0x278;
    AudioRig rig(cfg);
    rig.bus.out(0x278, 0xFF);
    rig.bus.out(0x27A, 0x04);
    EXPECT_EQ(rig.bus.in(0x278), 0xFF);
    EXPECT_EQ(rig.bus.in(0x378), 0x80);
    EXPECT_EQ(rig.bus.in(0x279) & 0x80, 0x80);  // not busy
    EXPECT_EQ(rig.bus.in(0x27A) & 0x1F, 0x04);
    rig.run_until(10 * kMillisecond);
    const auto x = render_lpt(rig, 10 * kMillisecond);
    EXPECT_NEAR(x.back(), 127.0f / 128.0f, 1e-3f);

    MachineConfig none;
    none.lpt1 = 0;
    AudioRig bare(none);
    EXPECT_EQ(bare.bus.in(0x378), 0xFF);  // no adapter there
}

TEST(LptDac, LogsAtMostOneLineAMillisecond) {
    AudioRig rig;
    for (int i = 0; i < 103; ++i) {  // 10 ms of bytes at 10 286 Hz
        rig.run_until(cycles_to_time(static_cast<std::int64_t>(i) * 116, kPitHz));
        rig.bus.out(0x378, static_cast<std::uint8_t>(i));
    }
    const std::string& log = rig.log.captured();
    int lines = 0;
    for (std::size_t at = log.find(" lpt "); at != std::string::npos;
         at = log.find(" lpt ", at + 1))
        ++lines;
    EXPECT_GE(lines, 9);
    EXPECT_LE(lines, 11);
    EXPECT_NE(log.find("0.000 lpt 00\n"), std::string::npos) << log;
}

}  // namespace
}  // namespace pc::test
