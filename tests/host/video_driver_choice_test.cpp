// Which video drivers the window takes: the ones that show the picture always, the ones
// that draw nowhere only when SDL_VIDEODRIVER asks for them by name.
#include "host/window/video_driver_choice.h"

#include <gtest/gtest.h>

namespace pc::host {
namespace {

TEST(VideoDriverChoice, OffScreenDriversOnlyWhenAskedFor) {
    struct Case {
        const char* driver;
        const char* requested;  // SDL_VIDEODRIVER, nullptr = unset
        bool acceptable;
    };
    const Case cases[] = {
        {"x11", nullptr, true},
        {"wayland", nullptr, true},
        {"KMSDRM", nullptr, true},
        {"x11", "offscreen", true},  // what SDL started shows the picture
        {"offscreen", nullptr, false},
        {"dummy", nullptr, false},
        {"evdev", nullptr, false},
        {"offscreen", "", false},
        {"offscreen", "x11", false},
        {"offscreen", "offscreen", true},
        {"offscreen", "OffScreen", true},
        {"dummy", "dummy", true},
        {"offscreen", "wayland,offscreen", true},
        {"offscreen", "x11, offscreen ", true},
        {"offscreen", "x11,wayland", false},
        {"dummy", "offscreen", false},
        {"offscreen", "offscreen2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.driver) + " / " + (c.requested ? c.requested : "(unset)"));
        EXPECT_EQ(video_driver_acceptable(c.driver, c.requested), c.acceptable);
    }
}

}  // namespace
}  // namespace pc::host
