// Host keys on their way to the emulated keyboard: handed in at the time given, a quick
// tap held down for a frame so that a program looking once a frame sees it, a release
// that comes later passed on at once, and every held key let go when the focus is lost.
#include "host/window/host_keys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/keyboard_controller.h"
#include "support/machine_fixture.h"

namespace pc::host {
namespace {

constexpr ScanKey kA{0x1E, false};
constexpr ScanKey kLeft{0x4B, true};
constexpr Time kTap = HostKeys::kShortestTap;

class HostKeysTest : public testing::MachineTest {
  protected:
    KeyboardController& kb() { return m().keyboard(); }
    std::string log() { return m().log().captured(); }
    // An event log line at virtual time `t`.
    static std::string line(Time t, const std::string& words) {
        char ms[32];
        std::snprintf(ms, sizeof ms, "%.3f ", to_ms(t));
        return ms + words;
    }
    HostKeys keys;
};

TEST_F(HostKeysTest, APressIsHandedInAtTheTimeGiven) {
    keys.down(kA);
    EXPECT_TRUE(keys.waiting());
    m().spend(5 * kMillisecond);
    keys.deliver(m().now(), kb());
    EXPECT_FALSE(keys.waiting());
    EXPECT_TRUE(kb().held(kA.scan));
    EXPECT_NE(log().find(line(m().now(), "key down 1e")), std::string::npos) << log();
}

TEST_F(HostKeysTest, AQuickTapStaysDownForAFrame) {
    // Press and release read together, or the release a few milliseconds later: both
    // come up one frame after the press.
    for (Time gap : {Time{0}, 3 * kMillisecond, kTap - 1}) {
        SCOPED_TRACE(gap);
        boot();
        HostKeys k;
        k.down(kLeft);
        const Time pressed = m().now();
        if (gap == 0) {
            k.up(kLeft);
            k.deliver(pressed, kb());
        } else {
            k.deliver(pressed, kb());
            m().spend(gap);
            k.up(kLeft);
            k.deliver(m().now(), kb());
        }
        EXPECT_TRUE(kb().held(kLeft.scan));
        EXPECT_EQ(k.next_release(), pressed + kTap);
        m().spend(pressed + kTap - m().now() - 1);
        k.deliver(m().now(), kb());
        EXPECT_TRUE(kb().held(kLeft.scan)) << "released before a frame had passed";
        m().spend(1);
        k.deliver(m().now(), kb());
        EXPECT_FALSE(kb().held(kLeft.scan));
        EXPECT_EQ(k.next_release(), kNever);
    }
}

TEST_F(HostKeysTest, AReleaseAfterAFrameIsPassedOnAtOnce) {
    keys.down(kA);
    keys.deliver(m().now(), kb());
    m().spend(kTap + kMillisecond);
    keys.up(kA);
    keys.deliver(m().now(), kb());
    EXPECT_FALSE(kb().held(kA.scan));
    EXPECT_EQ(keys.next_release(), kNever);
}

TEST_F(HostKeysTest, PressedAgainWhileATapsReleaseWaitsGivesReleaseThenPress) {
    keys.down(kA);
    keys.up(kA);
    keys.deliver(m().now(), kb());
    m().spend(4 * kMillisecond);
    keys.down(kA);
    keys.deliver(m().now(), kb());
    EXPECT_TRUE(kb().held(kA.scan));
    const std::string l = log();
    const auto up = l.find(line(m().now(), "key up 1e"));
    ASSERT_NE(up, std::string::npos) << l;
    EXPECT_NE(l.find(line(m().now(), "key down 1e"), up), std::string::npos) << l;
    // The second press is a press of its own: held until its own release.
    EXPECT_EQ(keys.next_release(), kNever);
}

TEST_F(HostKeysTest, LosingTheFocusLetsEveryHeldKeyGo) {
    keys.down(kA);
    keys.down(kLeft);
    keys.deliver(m().now(), kb());
    m().spend(kTap);
    keys.release_all();
    keys.deliver(m().now(), kb());
    EXPECT_FALSE(kb().held(kA.scan));
    EXPECT_FALSE(kb().held(kLeft.scan));
}

TEST_F(HostKeysTest, AReleaseOfAKeyPressedElsewhereIsPassedOn) {
    kb().key_down(kA.scan, kA.extended);  // went down while another window had the keys
    keys.up(kA);
    keys.deliver(m().now(), kb());
    EXPECT_FALSE(kb().held(kA.scan));
}

}  // namespace
}  // namespace pc::host
