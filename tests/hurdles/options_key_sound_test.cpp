// A key the options screen does not use: hurdles gongs on the card's synthesiser when it
// found a card, and rings the console's bell without one (the program's whole run, from
// the title to the farewell, with the keys typed ahead).
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "common/option_widgets.h"
#include "support/hurdles_fixture.h"

namespace hurdles::testing {
namespace {

class OptionsKeySoundTest : public HurdlesTest {
  protected:
    void TearDown() override {
        set_unexpected_key_sound(nullptr);
        HurdlesTest::TearDown();
    }
    // Plays the program with Space (ends the title), `a`, Esc (leaves the options) and
    // Space (ends the farewell); the log marks where the options screen began and ended.
    void play() {
        stage = Stage::kStarting;
        type({kScanSpace, kScanA, kScanEsc, kScanSpace});
        every_frame([this](pc::Time) {
            if (stage == Stage::kOptions && options_from_ == 0) options_from_ = log_mark();
            if (stage == Stage::kFarewell && options_to_ == 0) options_to_ = log_mark();
        });
        gra();
        every_frame({});
        ASSERT_NE(options_from_, 0u);
        ASSERT_GT(options_to_, options_from_);
    }
    // Event log lines of the options screen that begin with `prefix`.
    std::size_t on_the_options_screen(const std::string& prefix) {
        return log_lines(prefix, options_from_).size() - log_lines(prefix, options_to_).size();
    }
    std::size_t options_from_ = 0;
    std::size_t options_to_ = 0;
};

TEST_F(OptionsKeySoundTest, WithACardAnUnexpectedKeyGongs) {
    play();
    ASSERT_EQ(sb_jest, 1);
    EXPECT_GT(on_the_options_screen("opl b"), 0u) << "the gong's notes keyed on";
    EXPECT_EQ(on_the_options_screen("speaker on"), 0u) << "no bell";
}

TEST_F(OptionsKeySoundTest, WithoutACardAnUnexpectedKeyRingsTheBell) {
    boot_without_card();
    play();
    ASSERT_EQ(sb_jest, 0);
    EXPECT_EQ(on_the_options_screen("opl "), 0u) << "no synthesiser";
    EXPECT_EQ(on_the_options_screen("speaker on"), 1u) << "one bell";
}

}  // namespace
}  // namespace hurdles::testing
