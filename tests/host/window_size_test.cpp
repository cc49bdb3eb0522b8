#include "host/window/window_size.h"

#include <gtest/gtest.h>

#include <string>

namespace pc::host {
namespace {

TEST(WindowSize, TheLargestWholeScaleWhoseWindowAndFrameFit) {
    struct Case {
        int w, h;
        WindowBorders borders;
        int expected;
    };
    const Case cases[] = {
        {1280, 1024, {}, 2},              // 1280x960 fits exactly across
        {1280, 1024, {0, 1, 0, 1}, 1},    // a 1-pixel frame at each side does not
        {1920, 1053, {37, 0, 0, 0}, 2},   // a desktop's panel and a title bar: 997 high
        {1920, 1200, {}, 2},              // height 1200 < 1440
        {2560, 1440, {30, 1, 1, 1}, 2},   // 1410 high
        {3840, 2160, {}, 4},              // height limits
        {3840, 2160, {200, 0, 0, 0}, 4},  // 1960 left
        {600, 400, {}, 1},                // not even scale 1: 1
        {640, 480, {20, 0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(largest_window_scale(c.w, c.h, c.borders), c.expected);
    }
}

}  // namespace
}  // namespace pc::host
