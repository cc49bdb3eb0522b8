#include "host/window/letterbox.h"

#include <gtest/gtest.h>

namespace pc::host {
namespace {

TEST(Letterbox, LargestWholeScaleCentredInTheDrawable) {
    struct Case {
        int w, h;
        Rect expected;
    };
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

}  // namespace
}  // namespace pc::host
