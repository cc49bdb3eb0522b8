// hurdles: init_graph keeps the start-up palette in bbufor and sets mode 0x12; every fade
// out starts from bbufor, whatever the DAC holds.
#include <algorithm>
#include <vector>

#include "common/rgb.h"
#include "display_fixture.h"

namespace {

using namespace display_test;

class HurdlesPaletteTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        pc::bios_set_mode(0x03);  // the program starts in text mode
    }
};

TEST_F(HurdlesPaletteTest, InitGraphSavesAll256EntriesThenSetsMode12) {
    std::vector<std::uint8_t> start(768);
    for (int k = 0; k < 768; ++k) start[k] = static_cast<std::uint8_t>((k * 11 + 5) % 64);
    set_dac(0, start);

    init_graph();

    EXPECT_EQ(std::vector<std::uint8_t>(bbufor, bbufor + 768), start);
    EXPECT_EQ(vga().mode(), 0x12);
    EXPECT_EQ(vga().dac_entry(63).r, 63);  // the mode set loaded its own palette
}

TEST_F(HurdlesPaletteTest, FadeOutStartsFromTheStartUpPaletteNotTheDac) {
    init_graph();  // the text-mode palette
    set_dac(0, std::vector<std::uint8_t>(192, 40));
    const std::vector<std::uint8_t> saved(bbufor, bbufor + 192);
    ASSERT_NE(saved, std::vector<std::uint8_t>(192, 40));
    const std::int64_t f0 = start_mid_frame();
    DacRecorder recorder(m());

    screen_off(0, 64, bufor);

    EXPECT_EQ(std::vector<std::uint8_t>(bufor, bufor + 192), saved);
    ASSERT_GE(recorder.snapshots.size(), 2u);
    std::vector<std::uint8_t> after_one(192);
    for (int k = 0; k < 192; ++k)
        after_one[k] = static_cast<std::uint8_t>(std::max(0, saved[k] - 1));
    EXPECT_EQ(recorder.snapshots[1], after_one);
    EXPECT_EQ(recorder.snapshots[0], std::vector<std::uint8_t>(192, 40));
    (void)f0;
}

TEST_F(HurdlesPaletteTest, FadeOutTakesTheStartUpPaletteFromEntry0WhateverTheFirstEntry) {
    for (int k = 0; k < 768; ++k) bbufor[k] = static_cast<std::uint8_t>(k % 64);
    pc::bios_set_mode(0x12);
    std::vector<std::uint8_t> buffer(12, 0xEE);

    screen_off(8, 4, buffer.data());

    EXPECT_EQ(buffer, std::vector<std::uint8_t>(bbufor, bbufor + 12));
    EXPECT_EQ(dac(8, 4), std::vector<std::uint8_t>(12, 0));
    EXPECT_EQ(vga().dac_entry(7).r, 42);  // entries outside the block keep their colour
    EXPECT_EQ(vga().dac_entry(12).b, 21);
}

}  // namespace
