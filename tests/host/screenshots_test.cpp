/*
 * Draws a small picture in steps of virtual time and checks the PNG files that come out against
 * the state of the screen at each requested moment. The requests are registered before any
 * drawing, and the files are written while spend() moves the clock past their times, so a failed
 * write surfaces from spend() too. draw_scene() is the shared timeline: changes at 0, 20 and 30
 * ms, with each test spending more time afterwards to reach its later shots.
 */
#include "host/core/screenshots.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/core/host_error.h"
#include "host/core/png_reader.h"
#include "platform/bios.h"
#include "platform/vga.h"
#include "platform/vga_renderer.h"
#include "support/machine_fixture.h"

namespace pc::host {
namespace {

class ScreenshotsTest : public pc::testing::MachineTest {
  protected:
    // The index goes out first, then red, green and blue in that order through the one data port.
    // Components run from 0 to 63, and 63 reads back as 255 in the picture.
    void set_dac(std::uint8_t index, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        m().out(0x3C8, index);
        m().out(0x3C9, r);
        m().out(0x3C9, g);
        m().out(0x3C9, b);
    }
    // Fills pixel row y with colour 4 (plane 2 only).
    void red_row(int y) {
        // 80 bytes of 8 pixels cover the 640-pixel row, so row 10 starts at offset 800.
        for (int x = 0; x < 80; ++x)
            m().vga().set_plane_byte(2, static_cast<std::uint16_t>(y * 80 + x), 0xFF);
    }
    std::string path(const char* name) { return (dir() / name).string(); }

    // Draws a first picture, optionally lets a window take it, then changes it.
    void draw_scene(DisplayFrame& display, bool window_presents) {
        m().bios().set_video_mode(0x12);
        set_dac(4, 63, 0, 0);
        red_row(10);
        if (window_presents) {
            display.update(m().vga());
            display.take_changes();
        }
        m().spend(20 * kMillisecond);
        set_dac(4, 0, 63, 0);  // colour 4 becomes green
        red_row(20);
        // Unlike the first update, this one leaves its changes untaken.
        if (window_presents) display.update(m().vga());
        m().spend(10 * kMillisecond);
        m().vga().set_plane_byte(2, 30 * 80, 0x80);  // one more pixel, not yet presented
    }
};

TEST_F(ScreenshotsTest, WritesThePictureShownAtItsVirtualTime) {
    DisplayFrame display;
    // The later time is listed first, so requests need not come sorted.
    Screenshots shots(
        m(), display,
        {{50 * kMillisecond, path("late.png")}, {5 * kMillisecond, path("early.png")}});
    draw_scene(display, false);
    m().spend(100 * kMillisecond);
    EXPECT_TRUE(shots.missed().empty());

    const PngPicture early = read_png(path("early.png"));
    ASSERT_EQ(early.error, "");
    ASSERT_EQ(early.width, 640);
    ASSERT_EQ(early.height, 480);
    EXPECT_EQ(early.at(0, 10), VgaRenderer::rgba(255, 0, 0));
    EXPECT_EQ(early.at(639, 10), VgaRenderer::rgba(255, 0, 0));
    EXPECT_EQ(early.at(0, 20), VgaRenderer::rgba(0, 0, 0));

    const PngPicture late = read_png(path("late.png"));
    ASSERT_EQ(late.error, "");
    EXPECT_EQ(late.at(0, 10), VgaRenderer::rgba(0, 255, 0));
    EXPECT_EQ(late.at(0, 20), VgaRenderer::rgba(0, 255, 0));
    EXPECT_EQ(late.at(0, 30), VgaRenderer::rgba(0, 255, 0));
    EXPECT_EQ(late.at(1, 30), VgaRenderer::rgba(0, 0, 0));
    EXPECT_NE(m().log().captured().find("5.000 screenshot early.png"), std::string::npos)
        << m().log().captured();
}

TEST_F(ScreenshotsTest, DoesNotDependOnWhatTheWindowPresentedBefore) {
    std::vector<std::uint32_t> pictures[2];
    for (int run = 0; run < 2; ++run) {
        // Each pass ends at 80 ms, so the second needs a restarted clock for its 40 ms shot to lie
        // ahead.
        boot();
        DisplayFrame display;
        Screenshots shots(m(), display, {{40 * kMillisecond, path("shot.png")}});
        draw_scene(display, run == 1);
        m().spend(50 * kMillisecond);
        const PngPicture pic = read_png(path("shot.png"));
        ASSERT_EQ(pic.error, "");
        pictures[run] = pic.pixels;
        // A window that presents afterwards still learns of the last change.
        EXPECT_TRUE(display.take_changes().any());
    }
    EXPECT_EQ(pictures[0], pictures[1]);
    // And both equal a fresh conversion of the whole picture.
    VgaRenderer fresh;
    std::vector<std::uint32_t> frame(VgaRenderer::kFramePixels);
    // Nothing is drawn after 30 ms, so rendering at 80 ms must match the 40 ms shot.
    fresh.render(m().vga(), frame);
    // Whole 32-bit pixels are compared, so the top byte has to be opaque as in the PNG's pixels.
    for (auto& p : frame) p |= 0xFF000000u;
    EXPECT_EQ(pictures[1], frame);
}

TEST_F(ScreenshotsTest, UnreachedTimesAreReportedAndUnwritableFilesStopTheRun) {
    DisplayFrame display;
    {
        Screenshots shots(m(), display, {{10 * kSecond, path("never.png")}});
        m().spend(1 * kSecond);
        ASSERT_EQ(shots.missed().size(), 1u);
        EXPECT_EQ(shots.missed()[0].path, path("never.png"));
    }
    boot();
    Screenshots bad(m(), display, {{1 * kMillisecond, "/nonexistent-dir/x.png"}});
    EXPECT_THROW(m().spend(2 * kMillisecond), HostError);
}

}  // namespace
}  // namespace pc::host
