#include "host/window/sharp_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/vga_renderer.h"
#include "scaler_buffers.h"

namespace pc::host {
namespace {

using testing::Buffer;
using testing::contains;
using testing::expect_only_in;
using testing::flat_frame;
using testing::Frame;
using testing::grid_frame;
using testing::kSentinel;

const ChangedRegion kWhole{{0, 480}, 0, 640};

// The sizes of box the tests draw: resized windows, full HD and 4K full screen, a whole
// multiple, a box a pixel narrower than its shape, and smaller than the frame.
const Rect kBoxes[] = {{3, 2, 933, 700},  {0, 0, 1440, 1080}, {1, 1, 800, 600}, {5, 0, 2880, 2160},
                       {0, 3, 1280, 960}, {0, 0, 1278, 959},  {2, 2, 561, 421}, {0, 0, 320, 240}};

TEST(SharpTaps, SmallCasesMixTheCoveredShares) {
    struct Case {
        int source, out;
        std::vector<SharpTap> expected;
    };
    const Case cases[] = {
        // 1.5 times: the middle pixel is half each.
        {2, 3, {{0, 0}, {0, 128}, {1, 0}}},
        // 2.5 times: only the pixel the edge halves is mixed.
        {2, 5, {{0, 0}, {0, 0}, {0, 128}, {1, 0}, {1, 0}}},
        // 4/3: output pixels of 3/4 of a source pixel; the edges lie 1/4 and 1/2 into
        // the second and third: 2/3 and 1/3 of them past the edge.
        {3, 4, {{0, 0}, {0, 171}, {1, 85}, {2, 0}}},
        // Whole multiples: nearest neighbour.
        {2, 4, {{0, 0}, {0, 0}, {1, 0}, {1, 0}}},
        {3, 3, {{0, 0}, {1, 0}, {2, 0}}},
        // Halved: plain bilinear, halfway between two source pixels.
        {4, 2, {{0, 128}, {2, 128}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + " to " + std::to_string(c.out));
        EXPECT_EQ(sharp_taps(c.source, c.out), c.expected);
    }
}

TEST(SharpTaps, EnlargedEverySourcePixelGetsItsShareAndEachEdgeAtMostOneMix) {
    for (const int out : {641, 700, 933, 960, 1078, 1279, 1440, 2160, 2880}) {
        for (const int source : {480, 640}) {
            if (out < source) continue;
            SCOPED_TRACE(std::to_string(source) + " to " + std::to_string(out));
            const std::vector<SharpTap> taps = sharp_taps(source, out);
            const double scale = static_cast<double>(out) / source;
            std::vector<double> share(static_cast<std::size_t>(source), 0.0);
            std::vector<int> mixes(static_cast<std::size_t>(source), 0);
            for (std::size_t d = 0; d < taps.size(); ++d) {
                const SharpTap t = taps[d];
                ASSERT_GE(t.first, 0);
                ASSERT_LT(t.first + (t.weight > 0), source);
                if (d > 0) {
                    ASSERT_GE(t.first, taps[d - 1].first) << "at " << d;
                }
                share[static_cast<std::size_t>(t.first)] += (256 - t.weight) / 256.0;
                if (t.weight > 0) {
                    share[static_cast<std::size_t>(t.first) + 1] += t.weight / 256.0;
                    ++mixes[static_cast<std::size_t>(t.first)];
                }
            }
            EXPECT_EQ(taps.front(), (SharpTap{0, 0}));  // the edges are not cut
            EXPECT_EQ(taps.back(), (SharpTap{source - 1, 0}));
            for (int i = 0; i < source; ++i) {
                // Each source pixel covers `scale` output pixels (to the rounding of
                // the weights).
                ASSERT_NEAR(share[static_cast<std::size_t>(i)], scale, 2.0 / 256)
                    << "source pixel " << i;
                ASSERT_LE(mixes[static_cast<std::size_t>(i)], 1) << "edge after " << i;
            }
        }
    }
}

TEST(SharpScaler, AFlatFrameGivesAFlatBoxAndNothingOutsideIt) {
    const std::uint32_t colour = VgaRenderer::rgba(0x12, 0xAB, 0xFE);
    const Frame frame = flat_frame(colour);
    for (const Rect& box : kBoxes) {
        SCOPED_TRACE(std::to_string(box.w) + "x" + std::to_string(box.h));
        Buffer buf(box.x + box.w + 3, box.y + box.h + 2, 1);
        SharpScaler scaler(box.w, box.h);
        scaler.draw_region(frame, kWhole, box, buf.view(), PixelLayout::frame());
        expect_only_in(buf, box, [&](int, int) { return colour; });
    }
}

// The grey levels (0 .. 255) along a row or column of the box.
std::vector<int> levels(const Buffer& buf, const Rect& box, bool across, int at) {
    std::vector<int> out;
    for (int i = 0; i < (across ? box.w : box.h); ++i) {
        const std::uint32_t p =
            across ? buf.at(box.x + i, box.y + at) : buf.at(box.x + at, box.y + i);
        const auto r = static_cast<int>(p & 0xFF), g = static_cast<int>(p >> 8 & 0xFF);
        EXPECT_EQ(r, g) << "not grey at " << i;
        out.push_back(r);
    }
    return out;
}

TEST(SharpScaler, LinesStayCrispAndTheOutermostOnesAreWhole) {
    const Frame frame = grid_frame();
    for (const Rect& box : kBoxes) {
        if (box.w < 640) continue;
        SCOPED_TRACE(std::to_string(box.w) + "x" + std::to_string(box.h));
        Buffer buf(box.x + box.w, box.y + box.h);
        SharpScaler scaler(box.w, box.h);
        scaler.draw_region(frame, kWhole, box, buf.view(), PixelLayout::frame());
        // A row, then a column, through the middle of grid cells: 1-pixel white lines on
        // black, the picture's outermost columns (rows) among them.
        for (const auto& [across, at] :
             {std::pair{true, box.h * 8 / 480 + 1}, {false, box.w * 8 / 640 + 1}}) {
            SCOPED_TRACE(across ? "a row" : "a column");
            const std::vector<int> line = levels(buf, box, across, at);
            const double scale = static_cast<double>(line.size()) / (across ? 640 : 480);
            const auto whole = static_cast<std::size_t>(scale);
            // The picture's first and last columns (rows) are there whole, not cut.
            for (std::size_t i = 0; i < whole; ++i) {
                EXPECT_EQ(line[i], 255) << i;
                EXPECT_EQ(line[line.size() - 1 - i], 255) << i;
            }
            // Each white line of the frame is one run of non-black pixels: white ones,
            // with at most one grey pixel at each end (none blurred wider), and as much
            // white in all as the line's width, `scale` pixels.
            int lines = 0;
            for (std::size_t i = 0; i < line.size();) {
                if (line[i] == 0) {
                    ++i;
                    continue;
                }
                std::size_t j = i;
                double white = 0;
                while (j < line.size() && line[j] != 0) white += line[j++] / 255.0;
                SCOPED_TRACE("the line at " + std::to_string(i));
                for (std::size_t k = i + 1; k + 1 < j; ++k) EXPECT_EQ(line[k], 255) << k;
                EXPECT_LE(j - i, whole + 2);
                EXPECT_NEAR(white, scale, 2.0 / 255);
                ++lines;
                i = j;
            }
            EXPECT_EQ(lines, (across ? 640 : 480) / 16 + 1);
        }
    }
}

TEST(SharpScaler, AtWholeScalesItDrawsWhatNearestNeighbourDraws) {
    const Frame frame = grid_frame();
    for (const int scale : {1, 2, 3}) {
        SCOPED_TRACE(scale);
        const Rect box{3, 1, 640 * scale, 480 * scale};
        Buffer sharp(box.w + 4, box.h + 1), nearest(box.w + 4, box.h + 1);
        SharpScaler scaler(box.w, box.h);
        scaler.draw_region(frame, kWhole, box, sharp.view(), PixelLayout::frame());
        draw_region(frame, kWhole, box, nearest.view(), PixelLayout::frame());
        EXPECT_EQ(sharp.pixels, nearest.pixels);
    }
}

TEST(SharpScaler, AChangedRegionRedrawsEveryPixelThatReadsIt) {
    for (const Rect& box : kBoxes) {
        SCOPED_TRACE(std::to_string(box.w) + "x" + std::to_string(box.h));
        Frame before = grid_frame();
        Frame after = before;
        const ChangedRegion region{{101, 7}, 33, 50};
        for (int y = region.rows.first; y < region.rows.end(); ++y)
            for (int x = region.first_column; x < region.end_column; ++x)
                after[static_cast<std::size_t>(y) * 640 + x] = VgaRenderer::rgba(200, 10, 90);
        SharpScaler scaler(box.w, box.h);
        Buffer partly(box.x + box.w, box.y + box.h), whole(box.x + box.w, box.y + box.h);
        scaler.draw_region(before, kWhole, box, partly.view(), PixelLayout::frame());
        const std::vector<std::uint32_t> old = partly.pixels;
        scaler.draw_region(after, region, box, partly.view(), PixelLayout::frame());
        scaler.draw_region(after, kWhole, box, whole.view(), PixelLayout::frame());
        EXPECT_EQ(partly.pixels, whole.pixels) << "a pixel that reads the change was left";
        // Only the region's rectangle was written.
        const Rect r = scaler.region_rect(box, region);
        Buffer fresh(box.x + box.w, box.y + box.h);
        scaler.draw_region(after, region, box, fresh.view(), PixelLayout::frame());
        for (int y = 0; y < fresh.h; ++y)
            for (int x = 0; x < fresh.w; ++x)
                ASSERT_EQ(fresh.at(x, y) != kSentinel, contains(r, x, y)) << x << "," << y;
        // The rectangle is no larger than the pixels that changed, widened by the mixed
        // pixel at each side.
        int changed_left = box.w, changed_right = -1, changed_top = box.h, changed_bottom = -1;
        for (int y = 0; y < box.h; ++y)
            for (int x = 0; x < box.w; ++x) {
                const std::size_t i =
                    static_cast<std::size_t>(box.y + y) * partly.stride + box.x + x;
                if (old[i] == whole.pixels[i]) continue;
                changed_left = std::min(changed_left, x);
                changed_right = std::max(changed_right, x);
                changed_top = std::min(changed_top, y);
                changed_bottom = std::max(changed_bottom, y);
            }
        EXPECT_GE(r.x - box.x, changed_left - 1);
        EXPECT_LE(r.x - box.x + r.w - 1, changed_right + 1);
        EXPECT_GE(r.y - box.y, changed_top - 1);
        EXPECT_LE(r.y - box.y + r.h - 1, changed_bottom + 1);
    }
}

TEST(SharpScaler, ConvertsToTheBuffersLayoutAsItMixes) {
    const Frame frame = grid_frame();
    const PixelLayout xrgb{16, 8, 0, 0xFF000000};
    const Rect box{0, 0, 933, 700};
    SharpScaler scaler(box.w, box.h);
    Buffer in_frame_layout(box.w, box.h), converted(box.w, box.h);
    scaler.draw_region(frame, kWhole, box, in_frame_layout.view(), PixelLayout::frame());
    scaler.draw_region(frame, kWhole, box, converted.view(), xrgb);
    for (std::size_t i = 0; i < converted.pixels.size(); ++i)
        ASSERT_EQ(converted.pixels[i], xrgb.from_frame(in_frame_layout.pixels[i])) << i;
}

TEST(SharpScaler, RefusesABoxOfAnotherSizeOrOutsideTheBuffer) {
    const Frame frame = flat_frame(0);
    SharpScaler scaler(933, 700);
    Buffer buf(1000, 700);
    EXPECT_THROW(
        scaler.draw_region(frame, kWhole, {0, 0, 934, 700}, buf.view(), PixelLayout::frame()),
        std::invalid_argument);
    EXPECT_THROW(
        scaler.draw_region(frame, kWhole, {0, 1, 933, 700}, buf.view(), PixelLayout::frame()),
        std::invalid_argument);
    const Frame small(640);
    EXPECT_THROW(
        scaler.draw_region(small, kWhole, {0, 0, 933, 700}, buf.view(), PixelLayout::frame()),
        std::invalid_argument);
}

TEST(MixPixels, MixesEachChannelAndKeepsEqualPixels) {
    EXPECT_EQ(mix_pixels(0xFF000000u, 0xFF000000u, 77), 0xFF000000u);
    EXPECT_EQ(mix_pixels(0x12345678u, 0x12345678u, 200), 0x12345678u);
    EXPECT_EQ(mix_pixels(0x00000000u, 0xFFFFFFFFu, 128), 0x80808080u);
    EXPECT_EQ(mix_pixels(0x00FF00FFu, 0xFF00FF00u, 64), 0x40BF40BFu);
    EXPECT_EQ(mix_pixels(0x10203040u, 0x50607080u, 0), 0x10203040u);
}

}  // namespace
}  // namespace pc::host
