// hurdles played whole, headless, by the demo player, from a scratch copy of the staged
// run directory: the options answered by the key script, every game kind at both tempos,
// with and without a Sound Blaster, and what the machine reports at the end.
#include <string>

#include "program_scenario.h"

namespace {

using namespace scenario;

class HurdlesScenario : public ProgramScenario {
  protected:
    HurdlesScenario() : ProgramScenario("hurdles") {}
};

// The title intro ends with a key; the options screen then takes the script's keys; the
// game is played by the demo player; Esc on the options screen comes long after the game
// and its reward, and a key ends the farewell.
std::string game(const std::string& options, const std::string& extra = "") {
    return "--headless --seed 7 --strict --autoplay " + extra +
           " --max-ms 900000 --keys \"wait:8000 Space wait:2000 " + options +
           " wait:500000 Esc wait:3000 Space\"";
}

// The times the reward tune is read once the program runs (the data check at start-up
// only looks whether it is there).
long tune_reads(const std::vector<LogLine>& lines) {
    const auto modes = starting(lines, "mode 12");
    if (modes.empty()) return -1;
    return static_cast<long>(starting(lines, "file open yellowrt.not ok", modes.front().ms).size());
}

constexpr const char* kKinds[] = {"", "Right ", "Right Right "};

TEST_F(HurdlesScenario, TenRoundsOfEveryKindAtBothTemposWinTheReward) {
    for (int kind = 0; kind < 3; ++kind)
        for (const char* speed : {"", "Down Right Up "}) {
            SCOPED_TRACE(std::string(kKinds[kind]) + speed);
            const std::string options = std::string(kKinds[kind]) + speed + "Enter";
            ASSERT_EQ(run(game(options, "--log " + in_scratch("game.log"))), 0) << stderr_text();
            const auto lines = log("game.log");
            expect_clean_end(lines);
            // The reward tune is read for the title and again for the reward of the game.
            EXPECT_EQ(tune_reads(lines), 2);
            EXPECT_GE(count_lines(lines, "vector 09 set"), 10)
                << "a keyboard handler for every run";
            EXPECT_EQ(count_lines(lines, "vector 09 set"),
                      count_lines(lines, "vector 09 restored"));
        }
}

TEST_F(HurdlesScenario, TheContinuousGameAtBothTemposWinsTheReward) {
    for (const char* speed : {"", "Down Right Up "}) {
        SCOPED_TRACE(speed);
        ASSERT_EQ(run(game(std::string("Left ") + speed + "Enter", "--log " + in_scratch("c.log"))),
                  0)
            << stderr_text();
        const auto lines = log("c.log");
        expect_clean_end(lines);
        EXPECT_EQ(tune_reads(lines), 2);
    }
}

TEST_F(HurdlesScenario, WithoutACardEverySuccessChirpsAndTheRewardPlaysTheSpeakerMelody) {
    ASSERT_EQ(run(game("Enter", "--sb none --log " + in_scratch("s.log"))), 0) << stderr_text();
    const auto lines = log("s.log");
    expect_clean_end(lines);
    EXPECT_EQ(count_lines(lines, speaker_on(1720)), 10);
    EXPECT_EQ(count_lines(lines, speaker_on(3440)), 10);
    EXPECT_TRUE(starting(lines, "dsp").empty());
    EXPECT_TRUE(starting(lines, "opl").empty());
    EXPECT_EQ(tune_reads(lines), 0) << "no tune is read without a card";
    // After the tenth chirp the reward sounds the melody's first notes.
    const double tenth = starting(lines, speaker_on(3440)).back().ms;
    const auto after = starting(lines, "speaker on", tenth + 1);
    ASSERT_GE(after.size(), 3u);
    EXPECT_EQ(after[0].words, speaker_on(1046));
    EXPECT_EQ(after[1].words, speaker_on(1046));
    EXPECT_EQ(after[2].words, speaker_on(880));
}

TEST_F(HurdlesScenario, EveryCardPortAndLineIsFoundAndPutBack) {
    struct Case {
        const char* port;
        int irq;
    };
    const Case cases[] = {{"210", 2},  {"220", 3},  {"230", 5},  {"240", 7},
                          {"250", 10}, {"260", 11}, {"220", 12}, {"220", 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.port) + " " + std::to_string(c.irq));
        // The demonstration of the first round jumps its fences with the jump sample; Esc
        // while the child's run waits for its start press ends the game.
        const std::string args =
            std::string("--headless --seed 3 --strict --sb-port ") + c.port + " --sb-irq " +
            std::to_string(c.irq) + " --log " + in_scratch("card.log") +
            " --max-ms 120000 --keys \"wait:8000 Space wait:2000 Enter wait:25000 Esc wait:2000 "
            "Esc wait:3000 Space\"";
        ASSERT_EQ(run(args), 0) << stderr_text();
        const auto lines = log("card.log");
        expect_clean_end(lines);
        // Line 2 of the card's bus reaches the second controller's line 9 on an AT.
        const int raised = c.irq == 2 ? 9 : c.irq;
        EXPECT_TRUE(contains(lines, "sb irq " + std::to_string(raised)));
        // Every jump is one single-cycle block of the jump sample.
        const long jumps = count_lines(lines, "dsp 14");
        EXPECT_GE(jumps, 2);
        EXPECT_EQ(count_lines(lines, "dma1 start"), jumps);
    }
}

TEST_F(HurdlesScenario, EscInsteadOfTheStartPressReturnsToTheOptionsScreen) {
    ASSERT_EQ(run("--headless --seed 5 --strict --log " + in_scratch("esc.log") +
                  " --max-ms 60000 --keys \"wait:8000 Space wait:2000 Enter wait:25000 Esc "
                  "wait:3000 Esc wait:3000 Space\""),
              0)
        << stderr_text();
    const auto lines = log("esc.log");
    expect_clean_end(lines);
    EXPECT_EQ(count_lines(lines, "vector 09 set"), 1);
    EXPECT_EQ(count_lines(lines, "vector 09 restored"), 1);
}

}  // namespace
