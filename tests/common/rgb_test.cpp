// DAC block transfers (inside a vertical retrace, returning after it) and the border.
#include "common/rgb.h"

#include <vector>

#include "display_fixture.h"

namespace {

using namespace display_test;

using RgbTest = DisplayTest;

// Starts in the middle of a frame, so the transfer has to wait for the retrace. The recorder's
// snapshot shows the DAC as it stood when the retrace began.
TEST_F(RgbTest, SetWritesTheEntriesInsideTheNextRetraceAndReturnsAfterIt) {
    // Known old values, so that an early write would be visible in the snapshot.
    set_dac(10, {1, 2, 3, 4, 5, 6});
    const std::vector<std::uint8_t> rgb = {63, 0, 31, 12, 34, 56};
    const std::int64_t f = start_mid_frame();
    DacRecorder recorder(m());

    set_RGB_registers(10, 2, rgb.data());

    // Nothing was written before the retrace began.
    ASSERT_EQ(recorder.snapshots.size(), 1u);
    // Entry 10 starts at byte 30, three components to an entry.
    EXPECT_EQ(std::vector<std::uint8_t>(recorder.snapshots[0].begin() + 30,
                                        recorder.snapshots[0].begin() + 36),
              (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(dac(10, 2), rgb);
    // The call returns after the retrace has ended, but within 100 microseconds of it.
    EXPECT_GE(m().now(), pc::Vga::retrace_end(f));
    EXPECT_LT(m().now(), pc::Vga::retrace_end(f) + 100 * pc::kMicrosecond);
}

// The first call returns only after retrace f is over, so the second has to wait for retrace f +
// 1.
TEST_F(RgbTest, ConsecutiveTransfersAreAFrameApart) {
    const std::vector<std::uint8_t> rgb(3, 20);
    const std::int64_t f = start_mid_frame();
    set_RGB_registers(0, 1, rgb.data());
    std::vector<std::uint8_t> back(3);
    get_RGB_registers(0, 1, back.data());
    EXPECT_GE(m().now(), pc::Vga::retrace_end(f + 1));
    EXPECT_LT(m().now(), pc::Vga::retrace_end(f + 1) + 100 * pc::kMicrosecond);
    EXPECT_EQ(back, rgb);
}

TEST_F(RgbTest, GetReadsCountEntriesFromTheFirst) {
    // Mode 0x12 loads the 64-colour palette: entry 59 (bits 0, 1, 3, 4, 5) is 21, 63, 63;
    // entry 60 (bits 2, 3, 4, 5) is 63, 21, 21.
    std::vector<std::uint8_t> rgb(9, 0xEE);
    // The buffer has room for three entries but two are asked for; the 0xEE bytes show that
    // nothing is written past the count.
    get_RGB_registers(59, 2, rgb.data());
    EXPECT_EQ(rgb, (std::vector<std::uint8_t>{21, 63, 63, 63, 21, 21, 0xEE, 0xEE, 0xEE}));
    EXPECT_EQ(dac(59, 2), (std::vector<std::uint8_t>{21, 63, 63, 63, 21, 21}));
}

TEST_F(RgbTest, AllEntriesRoundTrip) {
    std::vector<std::uint8_t> rgb(768);
    // The modulo keeps each value within the DAC's six bits per component, since larger ones would
    // not read back unchanged.
    for (int k = 0; k < 768; ++k) rgb[k] = static_cast<std::uint8_t>((k * 7 + 3) % 64);
    set_RGB_registers(0, 256, rgb.data());
    std::vector<std::uint8_t> back(768);
    get_RGB_registers(0, 256, back.data());
    EXPECT_EQ(back, rgb);
    EXPECT_EQ(dac(0, 256), rgb);
}

TEST_F(RgbTest, BorderColourSetsTheOverscanRegister) {
    // Two different colours, so a register that already held the first one cannot make the test
    // pass.
    set_border_color(1);
    EXPECT_EQ(vga().overscan(), 1);
    set_border_color(12);
    EXPECT_EQ(vga().overscan(), 12);
}

}  // namespace
