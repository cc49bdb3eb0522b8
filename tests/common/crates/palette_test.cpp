// crates: every fade out starts from what the DAC holds and hands it to the buffer.
#include <vector>

#include "common/rgb.h"
#include "display_fixture.h"

namespace {

using namespace display_test;

using CratesPaletteTest = DisplayTest;

TEST_F(CratesPaletteTest, FadeOutHandsTheDacContentsToTheBuffer) {
    const std::vector<std::uint8_t> bios = dac(0, 64);  // the palette of mode 0x12
    screen_off(0, 64, bufor);
    EXPECT_EQ(std::vector<std::uint8_t>(bufor, bufor + 192), bios);
    EXPECT_EQ(dac(0, 64), std::vector<std::uint8_t>(192, 0));

    screen_on(0, 64, bufor);
    EXPECT_EQ(dac(0, 64), bios);
}

TEST_F(CratesPaletteTest, FadeOutOfABlockReadsThoseEntries) {
    set_dac(8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    std::vector<std::uint8_t> buffer(12);
    screen_off(8, 4, buffer.data());
    EXPECT_EQ(buffer, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(dac(8, 4), std::vector<std::uint8_t>(12, 0));
    EXPECT_EQ(vga().dac_entry(12).b, 21);  // entries outside the block keep their colour
}

}  // namespace
