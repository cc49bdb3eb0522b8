/*
 * Feeds parsed key scripts to the emulated keyboard and checks the outcome at two ends: the
 * machine's event log and the BIOS key queue. Each test builds a ScriptedKeyboard on the fixture's
 * scheduler, then lets virtual time pass with spend() or idle(). Keys arrive only as that time
 * advances, so expected times are exact.
 */
#include "host/core/scripted_keyboard.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/keyboard_controller.h"
#include "support/machine_fixture.h"

namespace pc::host {
namespace {

class ScriptedKeyboardTest : public pc::testing::MachineTest {
  protected:
    // The "key down/up" lines of the captured event log.
    std::vector<std::string> key_lines() {
        std::vector<std::string> out;
        std::istringstream in(m().log().captured());
        for (std::string line; std::getline(in, line);)
            if (line.find(" key ") != std::string::npos) out.push_back(line);
        return out;
    }
    KeyScript script(const char* text) {
        const KeyScriptResult r = parse_key_script(text);
        // EXPECT rather than ASSERT, which cannot be used in a function returning a value; a bad
        // script is reported and the test runs on.
        EXPECT_TRUE(r.ok()) << r.error;
        return r.script;
    }
};

TEST_F(ScriptedKeyboardTest, KeysReachTheKeyboardAtTheirExactVirtualTimes) {
    ScriptedKeyboard keys(m().scheduler(), m().keyboard(),
                          script("wait:2000 Alt+a wait:500 Left down:Space wait:1 up:Space"));
    m().spend(4 * kSecond);
    EXPECT_TRUE(keys.finished());
    // A chord is held 60 ms and the next wait counts from its release: 2000 + 60 + 500 = 2560 for
    // Left.
    const std::vector<std::string> expected = {
        "2000.000 key down 38", "2000.000 key down 1e",   "2060.000 key up 1e",
        "2060.000 key up 38",   "2560.000 key down e04b", "2620.000 key up e04b",
        "2620.000 key down 39", "2621.000 key up 39",
    };
    EXPECT_EQ(key_lines(), expected);
}

TEST_F(ScriptedKeyboardTest, NothingHappensBeforeTheFirstStepIsDue) {
    ScriptedKeyboard keys(m().scheduler(), m().keyboard(), script("wait:1000 Enter"));
    m().spend(999 * kMillisecond);
    EXPECT_TRUE(key_lines().empty());
    EXPECT_FALSE(keys.finished());
    m().spend(1 * kMillisecond);
    EXPECT_EQ(key_lines(), std::vector<std::string>{"1000.000 key down 1c"});
    // Still down, as the release is due only at 1060 ms.
    EXPECT_TRUE(m().keyboard().held(0x1C));
}

TEST_F(ScriptedKeyboardTest, TheProgramReadsTheScriptedKeysThroughTheBios) {
    ScriptedKeyboard keys(m().scheduler(), m().keyboard(), script("wait:100 Shift+a b Alt+s Esc"));
    std::vector<std::uint16_t> got;
    // Shift and Alt add no entries of their own, so four chords give four words.
    while (got.size() < 4) {
        if (m().bios().peek_key() >= 0)
            got.push_back(m().bios().read_key());
        else
            m().idle();
    }
    // Scan code << 8 | character; Alt+letter gives character 0.
    EXPECT_EQ(got, (std::vector<std::uint16_t>{0x1E41, 0x3062, 0x1F00, 0x011B}));
}

}  // namespace
}  // namespace pc::host
