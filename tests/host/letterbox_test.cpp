#include "host/window/letterbox.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pc::host {
namespace {

TEST(Letterbox, LargestWholeScaleCentredInTheDrawable) {
    struct Case {
        int w, h;
        Rect expected;
    };
    // For 1279x959 the scale stays 1 and the margins are 639 and 479; halving rounds down, giving
    // 319 and 239.
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},       {1280, 960, {0, 0, 1280, 960}},
        {1920, 1080, {320, 60, 1280, 960}},  // full HD: scale 2, bars on all sides
        {1279, 959, {319, 239, 640, 480}},   // one pixel short of scale 2
        {2000, 600, {680, 60, 640, 480}},    // height limits
        {700, 2000, {30, 760, 640, 480}},    // width limits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(letterbox(c.w, c.h, 640, 480), c.expected);
    }
}

TEST(Letterbox, SmallerThanThePictureKeepsItsShape) {
    // The width allows only half size, so the picture is 320x240 and the 240 rows left over split
    // into 120 above and 120 below.
    EXPECT_EQ(letterbox(320, 480, 640, 480), (Rect{0, 120, 320, 240}));
    EXPECT_EQ(letterbox(640, 240, 640, 480), (Rect{160, 0, 320, 240}));
    EXPECT_EQ(letterbox(0, 480, 640, 480), Rect{});  // minimised
}

TEST(Letterbox, FourKDrawableUsesScaleFour) {
    const Rect r = letterbox(3840, 2160, 640, 480);
    // 2160 / 480 = 4 (whole), 3840 / 640 = 6: the height decides.
    EXPECT_EQ(r, (Rect{640, 120, 2560, 1920}));
}

TEST(Letterbox, BarsCoverTheDrawableOutsideThePicture) {
    struct Case {
        int w, h;
        std::vector<Rect> expected;
    };
    // Top and bottom bars span the full width, side bars only the picture's height, so corners are
    // not covered twice. Empty bars are left out of the list.
    const Case cases[] = {
        {640, 480, {}},
        {1280, 1024, {{0, 0, 1280, 32}, {0, 992, 1280, 32}}},
        {2000,
         600,
         {{0, 0, 2000, 60}, {0, 540, 2000, 60}, {0, 60, 680, 480}, {1320, 60, 680, 480}}},
        {700, 480, {{0, 0, 30, 480}, {670, 0, 30, 480}}},
        {1281, 961, {{0, 960, 1281, 1}, {1280, 0, 1, 960}}},  // odd sizes: the extra on one side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Rect box = letterbox(c.w, c.h, 640, 480);
        const std::vector<Rect> bars = letterbox_bars(c.w, c.h, box);
        EXPECT_EQ(bars, c.expected);
        long area = static_cast<long>(box.w) * box.h;
        for (const Rect& r : bars) area += static_cast<long>(r.w) * r.h;
        EXPECT_EQ(area, static_cast<long>(c.w) * c.h);  // no gap, no overlap
    }
}

TEST(FitPicture, EachModePlacesThePictureAsItSays) {
    constexpr auto kInteger = ScalingMode::integer, kSharp = ScalingMode::sharp,
                   kAuto = ScalingMode::automatic;
    struct Case {
        int w, h;
        ScalingMode mode;
        PictureFit expected;
    };
    const Case cases[] = {
        // A resized window: a whole number leaves 65 % of it empty.
        {1255, 700, kInteger, {{307, 110, 640, 480}, false}},
        {1255, 700, kSharp, {{161, 0, 933, 700}, true}},
        {1255, 700, kAuto, {{161, 0, 933, 700}, true}},
        // 1280x1024: scale 2 leaves 6 % empty, and the exact fit is scale 2 anyway.
        {1280, 1024, kInteger, {{0, 32, 1280, 960}, false}},
        {1280, 1024, kSharp, {{0, 32, 1280, 960}, false}},
        {1280, 1024, kAuto, {{0, 32, 1280, 960}, false}},
        // Full HD: scale 2 leaves 41 % empty.
        {1920, 1080, kInteger, {{320, 60, 1280, 960}, false}},
        {1920, 1080, kAuto, {{240, 0, 1440, 1080}, true}},
        // Just over and just under a fifth left empty by scale 1.
        {720, 540, kAuto, {{0, 0, 720, 540}, true}},
        {700, 525, kAuto, {{30, 22, 640, 480}, false}},
        {700, 525, kSharp, {{0, 0, 700, 525}, true}},
        // One pixel short of scale 2: the sharp fit loses a column to keep the shape.
        {1279, 959, kAuto, {{0, 0, 1278, 959}, true}},
        // A wide window whose exact fit is a whole multiple: nearest neighbour.
        {2560, 960, kAuto, {{640, 0, 1280, 960}, false}},
        {2560, 960, kSharp, {{640, 0, 1280, 960}, false}},
        // Smaller than the picture: integer takes the nearest pixels, sharp smooths.
        {320, 240, kInteger, {{0, 0, 320, 240}, false}},
        {320, 240, kSharp, {{0, 0, 320, 240}, true}},
        {320, 240, kAuto, {{0, 0, 320, 240}, false}},
        {640, 480, kSharp, {{0, 0, 640, 480}, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " mode " +
                     std::to_string(static_cast<int>(c.mode)));
        EXPECT_EQ(fit_picture(c.w, c.h, 640, 480, c.mode), c.expected);
    }
}

TEST(FitPicture, TheSharpBoxKeepsTheShapeWithinAPixelCentredAndFills) {
    for (int w = 321; w <= 3840; w += 97) {
        for (int h = 241; h <= 2160; h += 61) {
            const Rect box = fit_picture(w, h, 640, 480, ScalingMode::sharp).box;
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            ASSERT_TRUE(box.w == w || box.h == h) << "touches neither pair of sides";
            ASSERT_LE(box.w, w);
            ASSERT_LE(box.h, h);
            // 4:3 within one pixel of the side that was rounded down.
            ASSERT_LT(std::abs(box.w * 3 - box.h * 4), 4) << box.w << "x" << box.h;
            ASSERT_EQ(box.x, (w - box.w) / 2);
            ASSERT_EQ(box.y, (h - box.h) / 2);
        }
    }
}

}  // namespace
}  // namespace pc::host
