// shooter: a fade out starts from what the DAC holds, steps by 3 and then hands the first
// 192 bytes of "paleta.rgb" to the buffer, so the next fade in reaches the file's colours.
#include <algorithm>
#include <vector>

#include "common/rgb.h"
#include "display_fixture.h"

namespace {

using namespace display_test;

class ShooterPaletteTest : public DisplayTest {
  protected:
    // The file as the start-up loads it: 200 bytes in a far buffer.
    std::vector<std::uint8_t> load_palette_file() {
        std::vector<std::uint8_t> file(200);
        for (int k = 0; k < 200; ++k) file[k] = static_cast<std::uint8_t>((k * 5 + 1) % 64);
        paleta = pc::farmalloc(200);
        const auto memory = pc::far_bytes(paleta, 200);
        std::copy(file.begin(), file.end(), memory.begin());
        return file;
    }
};

TEST_F(ShooterPaletteTest, FadeOutLeavesThePaletteFileInTheBuffer) {
    const auto file = load_palette_file();
    const std::vector<std::uint8_t> bios = dac(0, 64);
    std::vector<std::uint8_t> buffer(192);
    start_mid_frame();
    DacRecorder recorder(m());

    screen_off(0, 64, buffer.data());

    EXPECT_EQ(buffer, std::vector<std::uint8_t>(file.begin(), file.begin() + 192));
    EXPECT_EQ(dac(0, 64), std::vector<std::uint8_t>(192, 0));
    // It faded out what the DAC showed (the read takes the first retrace).
    ASSERT_GE(recorder.snapshots.size(), 3u);
    std::vector<std::uint8_t> after_one(192);
    for (int k = 0; k < 192; ++k)
        after_one[k] = static_cast<std::uint8_t>(std::max(0, bios[k] - 3));
    EXPECT_EQ(recorder.snapshots[2], after_one);

    screen_on(0, 64, buffer.data());
    EXPECT_EQ(dac(0, 64), std::vector<std::uint8_t>(file.begin(), file.begin() + 192));
}

TEST_F(ShooterPaletteTest, TheWholeFilePaletteIsHandedOverWhateverTheCount) {
    const auto file = load_palette_file();
    std::vector<std::uint8_t> buffer(192, 0xEE);
    screen_off(0, 16, buffer.data());
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(file.begin(), file.begin() + 192));
    EXPECT_EQ(dac(0, 16), std::vector<std::uint8_t>(48, 0));
    EXPECT_EQ(vga().dac_entry(63).g, 63);  // only the 16 entries faded
}

}  // namespace
