#include "host/core/display_frame.h"

#include <gtest/gtest.h>

#include "platform/scheduler.h"
#include "platform/vga.h"

namespace pc::host {
namespace {

class DisplayFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        vga.set_mode(Vga::kModeGraphics);
        display.update(vga);
        display.take_changes();
    }
    // Row y in colour 4 (plane 2 only).
    void colour_4_row(int y) {
        for (int x = 0; x < 80; ++x)
            vga.set_plane_byte(2, static_cast<std::uint16_t>(y * 80 + x), 0xFF);
    }
    void set_dac(std::uint8_t index, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        vga.out(0x3C8, index);
        vga.out(0x3C9, r);
        vga.out(0x3C9, g);
        vga.out(0x3C9, b);
    }
    std::vector<RowBand> changed_bands() { return display.take_changes().rows.bands(); }

    Scheduler scheduler;
    Vga vga{scheduler};
    DisplayFrame display;
};

TEST_F(DisplayFrameTest, AFreshFrameAndARefreshChangeEveryRowAndTheBorder) {
    DisplayFrame fresh;
    fresh.update(vga);
    FrameChanges c = fresh.take_changes();
    EXPECT_TRUE(c.rows.all());
    EXPECT_TRUE(c.border);
    EXPECT_FALSE(fresh.take_changes().any());  // taken

    fresh.refresh(vga);
    c = fresh.take_changes();
    EXPECT_TRUE(c.rows.all());
    EXPECT_TRUE(c.border);
}

TEST_F(DisplayFrameTest, WrittenRowsAreTheChangesUntilTaken) {
    EXPECT_FALSE(display.update(vga));
    EXPECT_FALSE(display.take_changes().any());

    colour_4_row(100);
    colour_4_row(101);
    display.update(vga);
    colour_4_row(300);
    display.update(vga);  // two updates before the window looks: both count
    const FrameChanges c = display.take_changes();
    EXPECT_FALSE(c.border);
    EXPECT_EQ(c.rows.bands(), (std::vector<RowBand>{{100, 2}, {300, 1}}));
    EXPECT_FALSE(display.take_changes().any());
}

TEST_F(DisplayFrameTest, NewColoursChangeTheRowsThatShowThem) {
    colour_4_row(10);
    colour_4_row(20);
    display.update(vga);
    display.take_changes();

    set_dac(4, 0, 63, 0);  // colour 4 becomes green: rows 10 and 20 look different
    display.update(vga);
    EXPECT_EQ(changed_bands(), (std::vector<RowBand>{{10, 1}, {20, 1}}));
    EXPECT_EQ(display.pixels()[20 * 640], VgaRenderer::rgba(0, 255, 0));

    set_dac(200, 63, 63, 63);  // a DAC entry no pixel shows
    display.update(vga);
    EXPECT_FALSE(display.take_changes().any());

    set_dac(0, 0, 0, 42);  // the background: every other row
    display.update(vga);
    const FrameChanges c = display.take_changes();
    EXPECT_EQ(c.rows.bands(), (std::vector<RowBand>{{0, 10}, {11, 9}, {21, 459}}));
    EXPECT_TRUE(c.border);  // the border shows colour 0 too
}

TEST_F(DisplayFrameTest, AChangedRowCountsFromItsFirstToItsLastChangedPixel) {
    // Pixels 100 and 203 of row 50 become colour 4; byte 12 holds pixels 96-103.
    vga.set_plane_byte(2, 50 * 80 + 12, 0x08);
    vga.set_plane_byte(2, 50 * 80 + 25, 0x10);
    display.update(vga);
    EXPECT_EQ(display.take_changes().rows.regions(0),
              (std::vector<ChangedRegion>{{{50, 1}, 100, 204}}));

    // New colours: only the pixels that show colour 4 look different.
    set_dac(4, 0, 63, 0);
    display.update(vga);
    EXPECT_EQ(display.take_changes().rows.regions(0),
              (std::vector<ChangedRegion>{{{50, 1}, 100, 204}}));

    // A plane byte that changes while its pixels keep their colour: colour 2 (plane 1)
    // shows the same DAC entry as colour 0 once the attribute palette maps it there.
    vga.in(0x3DA);
    vga.out(0x3C0, 0x02);
    vga.out(0x3C0, 0x00);
    vga.out(0x3C0, 0x20);
    display.update(vga);
    display.take_changes();
    vga.set_plane_byte(1, 60 * 80, 0xFF);
    display.update(vga);
    EXPECT_FALSE(display.take_changes().rows.any());
}

TEST_F(DisplayFrameTest, ABorderColourChangesOnlyTheBorder) {
    vga.set_overscan(4);
    display.update(vga);
    const FrameChanges c = display.take_changes();
    EXPECT_TRUE(c.border);
    EXPECT_FALSE(c.rows.any());
    EXPECT_EQ(display.overscan_rgba(), VgaRenderer::rgba(170, 0, 0));
}

}  // namespace
}  // namespace pc::host
