// crates played whole, headless, by the demo player, from a scratch copy of the staged run
// directory: the options answered by the key script, complete rounds of every game kind at
// every tempo with one and with three passes, and the ways out with Esc.
#include <string>

#include "program_scenario.h"

namespace {

using namespace scenario;

class CratesScenario : public ProgramScenario {
  protected:
    CratesScenario() : ProgramScenario("crates") {}
};

// The beep of a board in the layout and the clearing (the timer's 3520 Hz).
const std::string kBeep = "speaker on 3530";

// Space ends the intro; the options are answered; the demo player plays for `play_ms`;
// then a few Escs, each a few seconds apart, leave the game (one landing in a layout or a
// clearing, where no handler sees it, is lost), the option screen and the farewell.
std::string game(const std::string& options, int play_ms, const std::string& extra) {
    std::string keys = "wait:4000 Space wait:3000 " + options + " wait:" + std::to_string(play_ms);
    for (int i = 0; i < 5; ++i) keys += " Esc wait:3000";
    return "--headless --seed 11 --strict --autoplay " + extra + " --max-ms " +
           std::to_string(play_ms + 60000) + " --keys \"" + keys + "\"";
}

constexpr const char* kKindKeys[] = {"",           "Right ", "Right Right ", "Right Right Right ",
                                     "Left Left ", "Left "};
constexpr const char* kTempoKeys[] = {"", "Down Right Up ", "Down Left Up "};
constexpr const char* kPassesKeys[] = {"", "Up Left Down "};  // 1, 3
constexpr int kSlots[] = {6, 6, 6, 6, 6, 4};

// One game kind a test, so that the kinds run side by side: each at every tempo, with one
// and with three passes.
class CratesKindScenario : public CratesScenario, public ::testing::WithParamInterface<int> {};

TEST_P(CratesKindScenario, CompleteRoundsAtEveryTempoWithOneAndThreePasses) {
    const int kind = GetParam();
    for (int tempo = 0; tempo < 3; ++tempo) {
        const int passes = (kind + tempo) % 2;  // each kind and tempo with 1 and 3
        SCOPED_TRACE("kind " + std::to_string(kind) + ", tempo " + std::to_string(tempo) +
                     (passes ? ", 3 passes" : ", 1 pass"));
        const std::string options =
            std::string(kKindKeys[kind]) + kTempoKeys[tempo] + kPassesKeys[passes] + "Enter";
        // Long enough for a round at the slowest tempo with every crate on its way.
        const int play_ms = tempo == 0 ? 600000 : tempo == 1 ? 360000 : 240000;
        ASSERT_EQ(run(game(options, play_ms, "--log " + in_scratch("game.log"))), 0)
            << stderr_text();
        const auto lines = log("game.log");
        expect_clean_end(lines);
        // The layout, the clearing after a completed round and the next layout.
        EXPECT_GE(count_lines(lines, kBeep), 3 * kSlots[kind]);
        EXPECT_EQ(count_lines(lines, kBeep) % kSlots[kind], 0) << "every walk passes every board";
        EXPECT_EQ(count_lines(lines, "vector 09 set"), count_lines(lines, "vector 09 restored"));
        EXPECT_EQ(count_lines(lines, "vector 08 set"), count_lines(lines, "vector 08 restored"));
        // The timer runs at 1 193 182 / 117 Hz in every animation and is set back.
        EXPECT_GE(count_lines(lines, "pit0 divisor 117"), 4);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, CratesKindScenario, ::testing::Range(0, 6));

TEST_F(CratesScenario, EscEndsTheIntroOnlyThenTheOptionScreenThenTheFarewell) {
    ASSERT_EQ(run("--headless --seed 3 --strict --log " + in_scratch("esc.log") +
                  " --max-ms 60000 --keys \"wait:4000 Esc wait:4000 Esc wait:4000 Space\""),
              0)
        << stderr_text();
    const auto lines = log("esc.log");
    expect_clean_end(lines);
    // The intro had its handler; nothing else installed one.
    EXPECT_EQ(count_lines(lines, "vector 09 set"), 1);
    EXPECT_EQ(count_lines(lines, kBeep), 0) << "no game was started";
    // The farewell waited for its key: the program ended after the third key.
    const auto downs = starting(lines, "key down");
    ASSERT_EQ(downs.size(), 3u);
    EXPECT_GT(starting(lines, "exit").back().ms, downs.back().ms);
}

TEST_F(CratesScenario, EscInPlayReturnsToTheOptionScreen) {
    // FIGURY 1 at the fast tempo; Esc soon after the layout, while crates fly; then a
    // second game of STRZAMKI, Esc again, and out.
    ASSERT_EQ(run("--headless --seed 5 --strict --autoplay --log " + in_scratch("play.log") +
                  " --max-ms 120000 --keys \"wait:4000 Space wait:3000 Down Left Up Enter "
                  "wait:12000 Esc wait:4000 Left Enter wait:12000 Esc wait:4000 Esc wait:4000 "
                  "Space\""),
              0)
        << stderr_text();
    const auto lines = log("play.log");
    expect_clean_end(lines);
    // Two layouts, one of six boards and one of four, and no clearing.
    EXPECT_EQ(count_lines(lines, kBeep), 6 + 4);
    EXPECT_EQ(count_lines(lines, "vector 09 set"), 3) << "the intro and two rounds";
    EXPECT_EQ(count_lines(lines, "vector 09 restored"), 3);
}

}  // namespace
