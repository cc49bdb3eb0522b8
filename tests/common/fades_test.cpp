// The fades of every program: one DAC transfer per vertical retrace, one step per pass
// (1, or 3 in shooter, the last step clamped), a wait after every pass (10 ms, 5 ms in
// shooter), and a last pass that changes nothing.
#include <algorithm>
#include <vector>

#include "common/rgb.h"
#include "display_fixture.h"

namespace {

using namespace display_test;

#if defined(PC_VARIANT_SHOOTER)
constexpr int kStep = 3;
constexpr pc::Time kPassWait = 5 * pc::kMillisecond;
#else
constexpr int kStep = 1;
constexpr pc::Time kPassWait = 10 * pc::kMillisecond;
#endif

// hurdles fades out from its start-up palette; crates and shooter first read the DAC,
// a transfer that takes the first retrace.
#if defined(PC_VARIANT_HURDLES)
constexpr int kReadRetraces = 0;
#else
constexpr int kReadRetraces = 1;
#endif

// 64 entries whose components take every value 0-63.
std::vector<std::uint8_t> every_level() {
    std::vector<std::uint8_t> rgb(192);
    for (int k = 0; k < 192; ++k) rgb[k] = static_cast<std::uint8_t>(k * 29 % 64);
    return rgb;
}

// Passes of a fade whose largest change is 63: the steps, then one pass without change.
constexpr int kFullPasses = (63 + kStep - 1) / kStep + 1;

class FadeTest : public DisplayTest {
  protected:
    // The palette a fade out starts from: the DAC, and in hurdles the start-up palette.
    void give_start_palette(const std::vector<std::uint8_t>& rgb) {
#if defined(PC_VARIANT_HURDLES)
        std::copy(rgb.begin(), rgb.end(), bbufor);
#endif
        set_dac(0, rgb);
    }
    // The fade whose first transfer fell in the retrace of frame f0 made `passes` passes:
    // it returned one pass wait after the transfer in the retrace of frame f0 + passes - 1.
    void expect_passes(std::int64_t f0, int passes) {
        const pc::Time last = pc::Vga::retrace_start(f0 + passes - 1);
        EXPECT_GE(m().now(), last + kPassWait);
        EXPECT_LT(m().now(), last + kPassWait + pc::kMillisecond);
    }
};

TEST_F(FadeTest, FadeOutStepsOncePerRetraceDownToBlack) {
    const auto start = every_level();
    give_start_palette(start);
    set_dac(100, {7, 8, 9});
    std::vector<std::uint8_t> buffer(192);
    const std::int64_t f0 = start_mid_frame();
    DacRecorder recorder(m());

    screen_off(0, 64, buffer.data());

    expect_passes(f0 + kReadRetraces, kFullPasses);
    ASSERT_EQ(recorder.snapshots.size(), static_cast<std::size_t>(kReadRetraces + kFullPasses));
    for (int pass = 0; pass < kFullPasses; ++pass) {
        std::vector<std::uint8_t> expected(192);
        for (int k = 0; k < 192; ++k)
            expected[k] = static_cast<std::uint8_t>(std::max(0, start[k] - pass * kStep));
        EXPECT_EQ(recorder.snapshots[kReadRetraces + pass], expected)
            << "after " << pass << " passes";
    }
    EXPECT_EQ(dac(0, 64), std::vector<std::uint8_t>(192, 0));
    EXPECT_EQ(dac(100, 1), (std::vector<std::uint8_t>{7, 8, 9}));
#if !defined(PC_VARIANT_SHOOTER)
    EXPECT_EQ(buffer, start);  // the palette to fade back to
#endif
}

TEST_F(FadeTest, BlackPaletteFadesOutInOnePass) {
    give_start_palette(std::vector<std::uint8_t>(192, 0));
    std::vector<std::uint8_t> buffer(192, 0x55);
    const std::int64_t f0 = start_mid_frame();

    screen_off(0, 64, buffer.data());

    expect_passes(f0 + kReadRetraces, 1);
    EXPECT_EQ(dac(0, 64), std::vector<std::uint8_t>(192, 0));
}

TEST_F(FadeTest, FadeInStartsFromBlackAndReachesEveryTargetExactly) {
    const auto target = every_level();
    set_dac(0, std::vector<std::uint8_t>(192, 50));  // not where the fade starts
    const std::int64_t f0 = start_mid_frame();
    DacRecorder recorder(m());

    screen_on(0, 64, target.data());

    expect_passes(f0, kFullPasses);
    ASSERT_EQ(recorder.snapshots.size(), static_cast<std::size_t>(kFullPasses));
    for (int pass = 1; pass < kFullPasses; ++pass) {
        std::vector<std::uint8_t> expected(192);
        for (int k = 0; k < 192; ++k)
            expected[k] = static_cast<std::uint8_t>(std::min<int>(target[k], pass * kStep));
        EXPECT_EQ(recorder.snapshots[pass], expected) << "after " << pass << " passes";
    }
    EXPECT_EQ(dac(0, 64), target);
}

TEST_F(FadeTest, FadeInToAnAllZeroBufferLeavesTheScreenBlack) {
    set_dac(0, every_level());
    const std::vector<std::uint8_t> buffer(192, 0);
    const std::int64_t f0 = start_mid_frame();

    screen_on(0, 64, buffer.data());

    expect_passes(f0, 1);
    EXPECT_EQ(dac(0, 64), std::vector<std::uint8_t>(192, 0));
}

TEST_F(FadeTest, FadeInChangesOnlyItsEntries) {
    set_dac(0, std::vector<std::uint8_t>(192, 33));
    std::vector<std::uint8_t> target(24);
    for (int k = 0; k < 24; ++k) target[k] = static_cast<std::uint8_t>(10 + k);

    screen_on(16, 8, target.data());

    EXPECT_EQ(dac(16, 8), target);
    EXPECT_EQ(dac(0, 16), std::vector<std::uint8_t>(48, 33));
    EXPECT_EQ(dac(24, 40), std::vector<std::uint8_t>(120, 33));
}

}  // namespace
