/*
 * Checks how the 640x480 frame is scaled into a rectangle of a 32-bit pixel buffer, whole or only
 * the rows or region that changed. The rectangle functions are pinned with literal numbers, and
 * the drawing functions are then held to such rectangles: the right frame pixel inside, the
 * untouched sentinel outside. Later tests cover the shrunken picture, the pixel layouts, the
 * inputs that are refused and the clipped fill.
 */
#include "host/window/picture_scaler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/vga_renderer.h"
#include "scaler_buffers.h"

namespace pc::host {
namespace {

using testing::Buffer;
using testing::expect_only_in;
using testing::Frame;
using testing::kSentinel;
using testing::numbered_frame;

// Every pixel of `buf` inside `drawn` shows the frame pixel that the whole `scale` puts
// there from `box`; every other pixel is untouched.
void expect_drawn_only_in(const Buffer& buf, const Frame& frame, const Rect& box, int scale,
                          const Rect& drawn) {
    // The division maps a buffer pixel back to its frame pixel: at scale 3 with the box's top at
    // 7, buffer row 12 gives (12 - 7) / 3 = row 1. This holds for whole scales only, and `drawn`
    // must lie inside `box`, or the differences turn negative and the index runs out of the frame.
    expect_only_in(buf, drawn, [&](int x, int y) {
        return frame[static_cast<std::size_t>((y - box.y) / scale) * 640 + (x - box.x) / scale];
    });
}

TEST(PictureScaler, BandRectCoversTheBufferRowsThatShowTheBand) {
    struct Case {
        Rect box;
        RowBand band;
        Rect expected;
    };
    // A band is {first row, number of rows}. At double size with the top at 20, band {17, 3}
    // starts at 20 + 17 * 2 = 54 and is 6 rows high. At half size both ends round up: {1, 2}
    // covers frame rows 1 and 2, of which only row 2 is shown, in buffer row 1. A band that shows
    // nowhere gives height 0, not an error.
    const Case cases[] = {
        {{0, 0, 640, 480}, {0, 480}, {0, 0, 640, 480}},
        {{0, 0, 640, 480}, {17, 3}, {0, 17, 640, 3}},
        {{10, 20, 1280, 960}, {17, 3}, {10, 54, 1280, 6}},
        {{10, 20, 1280, 960}, {479, 1}, {10, 978, 1280, 2}},
        {{0, 0, 1920, 1440}, {1, 2}, {0, 3, 1920, 6}},
        // Half size: buffer row d shows frame row 2d, so odd rows alone show nowhere.
        {{0, 0, 320, 240}, {1, 1}, {0, 1, 320, 0}},
        {{0, 0, 320, 240}, {1, 2}, {0, 1, 320, 1}},
        {{0, 0, 320, 240}, {0, 480}, {0, 0, 320, 240}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.box.w) + " band " + std::to_string(c.band.first));
        EXPECT_EQ(band_rect(c.box, c.band), c.expected);
    }
}

TEST(PictureScaler, WholeScalesRepeatEachPixelInASquareAndTouchOnlyTheBand) {
    const auto frame = numbered_frame();
    // Left edges at odd and even pixels: rows of the buffer start at every 16-byte phase.
    for (const auto& [scale, left] : {std::pair{1, 5}, {1, 8}, {2, 5}, {2, 8}, {3, 5}}) {
        SCOPED_TRACE("scale " + std::to_string(scale) + " left " + std::to_string(left));
        const Rect box{left, 7, 640 * scale, 480 * scale};
        // The buffer is larger than the box on all sides: with left 8 there are 3 spare columns on
        // the right, and with top 7 there are 2 spare rows below. A write past an edge of the box
        // therefore lands on pixels that are checked.
        Buffer buf(box.w + 11, box.h + 9, 3);
        const RowBand band{100, 40};
        draw_band(frame, band, box, buf.view(), PixelLayout::frame());
        expect_drawn_only_in(buf, frame, box, scale,
                             Rect{box.x, box.y + 100 * scale, box.w, 40 * scale});
    }
}

TEST(PictureScaler, ARegionIsDrawnIntoItsRectangleAndNothingElse) {
    const auto frame = numbered_frame();
    // Rows 100 to 139 and columns 37 up to but not including 301, so 264 columns. Both column
    // bounds are odd, which matters for the half-size check below.
    const ChangedRegion region{{100, 40}, 37, 301};
    for (const auto& [scale, left] : {std::pair{1, 5}, {1, 8}, {2, 5}, {2, 8}, {3, 5}}) {
        SCOPED_TRACE("scale " + std::to_string(scale) + " left " + std::to_string(left));
        const Rect box{left, 7, 640 * scale, 480 * scale};
        Buffer buf(box.w + 11, box.h + 9, 3);
        draw_region(frame, region, box, buf.view(), PixelLayout::frame());
        const Rect r = region_rect(box, region);
        // The rectangle is compared with plain arithmetic before it serves as the expected area,
        // since drawing and region_rect could otherwise agree on the same mistake. At scale 2 with
        // left 5 it is {79, 207, 528, 80}.
        EXPECT_EQ(r, (Rect{left + 37 * scale, 7 + 100 * scale, 264 * scale, 40 * scale}));
        expect_drawn_only_in(buf, frame, box, scale, r);
    }
    // Shrunk to half: buffer column d shows frame column 2d.
    Buffer half(320, 240);
    draw_region(frame, region, {0, 0, 320, 240}, half.view(), PixelLayout::frame());
    // Column 19 shows frame column 38, the first even one in the region; column 18 would show 36,
    // which is outside. At the far end 150 shows 300 and 151 would show 302. Row 69 shows frame
    // row 138, the last even one.
    EXPECT_EQ(half.at(19, 50), frame[100 * 640 + 38]);
    EXPECT_EQ(half.at(18, 50), kSentinel);
    EXPECT_EQ(half.at(150, 69), frame[138 * 640 + 300]);
    EXPECT_EQ(half.at(151, 69), kSentinel);
}

TEST(PictureScaler, ASmallerBoxTakesTheNearestPixels) {
    const auto frame = numbered_frame();
    const Rect box{0, 0, 320, 240};
    Buffer buf(320, 240);
    draw_band(frame, {0, 480}, box, buf.view(), PixelLayout::frame());
    // Each buffer pixel is one frame pixel, the top left of its 2x2 square, with no averaging:
    // (319, 239) takes (638, 478).
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 1}, {159, 100}, {319, 239}})
        EXPECT_EQ(buf.at(x, y), frame[static_cast<std::size_t>(2 * y) * 640 + 2 * x]);
}

TEST(PictureScaler, ConvertsToTheBuffersLayout) {
    // The frame's pixel R=0x11, G=0x22, B=0x33 in 32-bit formats SDL's window surfaces
    // use, as the 32-bit value each stores.
    struct Case {
        const char* name;
        PixelLayout layout;
        std::uint32_t expected;
    };
    // Each layout gives the shifts of red, green and blue and then the bits to set for opaque. For
    // the last row, 0x11 << 8, 0x22 << 16 and 0x33 << 24 with 0xFF make 0x332211FF.
    const Case cases[] = {
        {"XRGB8888", {16, 8, 0, 0}, 0x00112233},
        {"ARGB8888", {16, 8, 0, 0xFF000000}, 0xFF112233},
        {"XBGR8888", {0, 8, 16, 0}, 0x00332211},
        {"RGBA8888", {24, 16, 8, 0xFF}, 0x112233FF},
        {"BGRA8888", {8, 16, 24, 0xFF}, 0x332211FF},
    };
    std::vector<std::uint32_t> frame(VgaRenderer::kFramePixels,
                                     VgaRenderer::rgba(0x11, 0x22, 0x33));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bits that are neither colour nor alpha mean nothing.
        const std::uint32_t used = 0xFFu << c.layout.r_shift | 0xFFu << c.layout.g_shift |
                                   0xFFu << c.layout.b_shift | c.layout.opaque;
        EXPECT_EQ(c.layout.from_frame(VgaRenderer::rgba(0x11, 0x22, 0x33)) & used, c.expected);
        Buffer buf(1280, 960);
        // At double size frame row 0 fills buffer rows 0 and 1, so (1279, 1) is the last pixel
        // drawn and row 2 must keep the sentinel.
        draw_band(frame, {0, 1}, {0, 0, 1280, 960}, buf.view(), c.layout);
        EXPECT_EQ(buf.at(0, 0) & used, c.expected);
        EXPECT_EQ(buf.at(1279, 1) & used, c.expected);
        EXPECT_EQ(buf.at(0, 2), kSentinel);
    }
}

TEST(PictureScaler, RefusesABoxOutsideTheBuffer) {
    const auto frame = numbered_frame();
    Buffer buf(1280, 960);
    // One column too far right (1 + 1280 > 1280), one row above the top, and an empty box: all are
    // refused, not clipped.
    for (const Rect box : {Rect{1, 0, 1280, 960}, Rect{0, -1, 640, 480}, Rect{0, 0, 0, 0}}) {
        EXPECT_THROW(draw_band(frame, {0, 1}, box, buf.view(), PixelLayout::frame()),
                     std::invalid_argument);
    }
    // One row of pixels would be enough for band {0, 1}, yet it is refused: the frame must be
    // whole whatever the band. The box fits the buffer here, so only the frame can be the cause.
    const std::vector<std::uint32_t> small(640);
    EXPECT_THROW(draw_band(small, {0, 1}, {0, 0, 640, 480}, buf.view(), PixelLayout::frame()),
                 std::invalid_argument);
}

TEST(PictureScaler, FillRectIsClippedToTheBuffer) {
    Buffer buf(10, 10, 2);
    // Unlike draw_band, this clips: columns -5 to 2 become 0 to 2, and rows 8 to 12 become 8 and
    // 9.
    fill_rect(buf.view(), {-5, 8, 8, 5}, 7);
    expect_only_in(buf, {0, 8, 3, 2}, [](int, int) { return 7u; });
}

}  // namespace
}  // namespace pc::host
