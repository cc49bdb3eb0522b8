#include "host/web/page_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "support/machine_fixture.h"

namespace pc::host {
namespace {

constexpr ScanKey kSpace{0x39, false};
constexpr ScanKey kLeftAlt{0x38, false};
constexpr ScanKey kRightAlt{0x38, true};
constexpr ScanKey kA{0x1E, false};
constexpr Time kFrame = 16'683'333'333;

class PageKeysTest : public pc::testing::MachineTest {
  protected:
    // One frame of the display: the keys are handed in, then a frame passes.
    void frame() {
        keys_.deliver(m().keyboard());
        m().spend(kFrame);
    }
    // The key lines of the event log so far, without their times, one per line.
    std::string key_lines() {
        std::string lines;
        const std::string& log = m().log().captured();
        std::size_t at = 0;
        while (at < log.size()) {
            const std::size_t end = log.find('\n', at);
            const std::string line = log.substr(at, end - at);
            if (const std::size_t k = line.find(" key "); k != std::string::npos)
                lines += line.substr(k + 1) + "\n";
            at = end == std::string::npos ? log.size() : end + 1;
        }
        return lines;
    }
    PageKeys keys_;
};

TEST_F(PageKeysTest, KeysComeDownAndUpAtTheFramesAfterTheyArrived) {
    keys_.down(kSpace);
    EXPECT_EQ(key_lines(), "");  // nothing before the frame
    frame();
    EXPECT_TRUE(m().keyboard().held(0x39));
    keys_.up(kSpace);
    frame();
    EXPECT_FALSE(m().keyboard().held(0x39));
    EXPECT_EQ(key_lines(), "key down 39\nkey up 39\n");
    EXPECT_TRUE(keys_.held().empty());
}

TEST_F(PageKeysTest, ATapWithinOneFrameIsHeldUntilTheNextFrame) {
    keys_.down(kA);
    keys_.up(kA);
    frame();
    EXPECT_TRUE(m().keyboard().held(0x1E));  // a program looking once a frame sees it
    frame();
    EXPECT_FALSE(m().keyboard().held(0x1E));
    EXPECT_EQ(key_lines(), "key down 1e\nkey up 1e\n");
}

TEST_F(PageKeysTest, ATapPressedAgainBeforeItsReleaseStaysDown) {
    keys_.down(kA);
    keys_.up(kA);
    keys_.down(kA);
    frame();
    frame();
    EXPECT_TRUE(m().keyboard().held(0x1E));
    keys_.up(kA);
    frame();
    EXPECT_FALSE(m().keyboard().held(0x1E));
    EXPECT_EQ(key_lines(), "key down 1e\nkey up 1e\n");
}

TEST_F(PageKeysTest, ASecondPressOfAKeyDownAndAReleaseOfAKeyUpAreDropped) {
    keys_.up(kSpace);  // never pressed
    keys_.down(kSpace);
    frame();
    keys_.down(kSpace);  // a repeat that slipped through
    frame();
    keys_.up(kSpace);
    keys_.up(kSpace);
    frame();
    frame();
    EXPECT_EQ(key_lines(), "key down 39\nkey up 39\n");
}

TEST_F(PageKeysTest, TheLeftAndRightAltAreTwoKeys) {
    keys_.down(kLeftAlt);
    keys_.down(kRightAlt);
    frame();
    keys_.up(kLeftAlt);
    frame();
    EXPECT_TRUE(m().keyboard().held(0x38));  // the right one is still down
    EXPECT_EQ(keys_.held(), std::vector<ScanKey>{kRightAlt});
    EXPECT_EQ(key_lines(), "key down 38\nkey down e038\nkey up 38\n");
}

TEST_F(PageKeysTest, LosingTheFocusReleasesEveryKeyAfterWhatArrivedBefore) {
    keys_.down(kLeftAlt);
    frame();
    keys_.down(kA);  // Alt+A, then the page loses the focus before A comes up
    keys_.release_all();
    frame();
    EXPECT_FALSE(m().keyboard().held(0x38));
    EXPECT_FALSE(m().keyboard().held(0x1E));
    EXPECT_TRUE(keys_.held().empty());
    // The releases that arrive later (if any) change nothing.
    keys_.up(kA);
    keys_.up(kLeftAlt);
    frame();
    EXPECT_EQ(key_lines(), "key down 38\nkey down 1e\nkey up 1e\nkey up 38\n");
}

}  // namespace
}  // namespace pc::host
