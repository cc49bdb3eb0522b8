// shooter played headless as a separate process from a scratch copy of the staged run
// directory (the program finds its data next to its own file): scripted keys, the demo
// player, screenshots and the event log, and what the machine reports at the end.
#include <string>
#include <vector>

#include "host/core/key_script.h"
#include "platform/vga_renderer.h"
#include "program_scenario.h"

namespace {

using namespace scenario;
using pc::VgaRenderer;

// The colours of the 16-colour mode after a fade-in to "paleta.rgb".
constexpr int kAttributeDac[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// A "mapy.bin" bitmap as colour numbers.
struct Bitmap {
    int width = 0, height = 0;  // bytes, rows
    // One entry a pixel, row after row, 8 * width entries to a row; `at` relies on this and does
    // not check its arguments.
    std::vector<std::uint8_t> colours;
    std::uint8_t at(int x, int y) const {
        return colours[static_cast<std::size_t>(y * 8 * width + x)];
    }
};
// The layout is a four-byte header, width in bytes and height in rows, both low byte first, and
// then four plane bytes for each group of eight pixels.
Bitmap decode_bitmap(const std::vector<std::uint8_t>& file, std::size_t offset) {
    Bitmap b;
    b.width = file[offset] | file[offset + 1] << 8;
    b.height = file[offset + 2] | file[offset + 3] << 8;
    b.colours.resize(static_cast<std::size_t>(8 * b.width * b.height));
    for (int r = 0; r < b.height; ++r)
        for (int x = 0; x < 8 * b.width; ++x) {
            std::uint8_t colour = 0;
            for (int p = 0; p < 4; ++p) {
                // The plane bytes of a group lie side by side. With a width of 6, pixel x = 10 in
                // row 1 is in group 1 * 6 + 1 = 7, so its planes are at offset + 4 + 28 + p.
                const std::uint8_t v = file[offset + 4 + 4 * (r * b.width + x / 8) + p];
                // Bit 7 is the leftmost pixel, so x = 10 reads bit 5; plane p supplies bit p of
                // the colour, which therefore stays in 0-15.
                colour |= static_cast<std::uint8_t>(((v >> (7 - x % 8)) & 1) << p);
            }
            b.colours[static_cast<std::size_t>(r * 8 * b.width + x)] = colour;
        }
    return b;
}
// A bitmap takes 4 + 4 * width * height bytes, which gives the steps between the offsets: a frame
// of 6 bytes by 48 rows takes 1156, as from 292 to 1448, and a mark of 3 by 15 takes 184, as from
// 6748 to 6932.
constexpr std::size_t kBitmapOffsets[11] = {0,    292,  1448, 2604, 3760, 4340,
                                            5544, 6748, 6932, 7116, 7300};

class ShooterScenario : public ProgramScenario {
  protected:
    ShooterScenario() : ProgramScenario("shooter") {}

    // Turns a colour number into the pixel value a screenshot should hold, by way of the attribute
    // table and the palette file. Colour 11 goes to DAC entry 59, whose red, green and blue are
    // bytes 177-179 of the file.
    std::uint32_t rgb(int colour) {
        // Read on first use and then kept: the run directory does not exist until SetUp has staged
        // it, so the constructor would be too early.
        if (palette_.empty()) palette_ = read_bytes(run_dir() / "paleta.rgb");
        const int e = kAttributeDac[colour];
        return VgaRenderer::rgba(VgaRenderer::dac_to_8bit(palette_[3 * e]),
                                 VgaRenderer::dac_to_8bit(palette_[3 * e + 1]),
                                 VgaRenderer::dac_to_8bit(palette_[3 * e + 2]));
    }

    // How a program that ended by itself left the machine: text mode set last, every
    // vector put back, the timer at `divisor`.
    void expect_clean_end(const std::vector<LogLine>& lines, unsigned divisor) {
        // This version hides the base class's one-argument expect_clean_end and does not look for
        // "exit 0"; the callers check the exit themselves.
        expect_nothing_left(lines);
        // 65536 is the timer's full count, the PC's usual 18.2 Hz. A program that has used the
        // timer leaves 64422, and 1 193 182 / 64422 is 18.52 Hz.
        EXPECT_TRUE(contains(lines, "report pit0 divisor " + std::to_string(divisor)));
    }

    std::vector<std::uint8_t> palette_;
};

// The fixed seed makes runs with the same keys repeat exactly, which the two-run test below
// depends on.
constexpr const char* kHeadless = "--headless --seed 1 ";
constexpr const char* kToTheDialogue = "wait:3000 Space wait:1500 ";

TEST_F(ShooterScenario, EscAtTheFirstQuestionEndsWithoutAGame) {
    // The waits alone put Esc at 4500 ms or later, so the screenshot at 4400 ms still shows the
    // question.
    const std::string keys = std::string(kToTheDialogue) + "Esc";
    ASSERT_EQ(run(std::string(kHeadless) + "--strict --keys \"" + keys +
                  "\" --screenshot 4400:" + in_scratch("question.png") + " --log " +
                  in_scratch("esc.log") + " --max-ms 20000"),
              0)
        << stderr_text();
    const auto lines = log("esc.log");
    expect_clean_end(lines, 65536);  // the game never ran the timer
    EXPECT_TRUE(starting(lines, "pit0 divisor").empty());
    EXPECT_TRUE(contains(lines, "exit 0"));
    // The data files came from the program's directory, the title's from the current one.
    EXPECT_TRUE(contains(lines, "file open " + run_dir().string() + "/mapy.bin ok"));
    EXPECT_TRUE(contains(lines, "file open e14x8.fon ok"));

    const auto pic = picture("question.png");
    ASSERT_EQ(pic.error, "");
    // The pixel checks below only mean something if the play-area colour and the background differ
    // in this palette.
    ASSERT_NE(rgb(13), rgb(3));
    int question = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            // ASSERT stops at the first wrong pixel, where EXPECT could report up to 307 200 of
            // them.
            ASSERT_NE(pic.at(x, y), rgb(13)) << "play-area colour at " << x << "," << y;
            question += pic.at(x, y) == rgb(11);
        }
    EXPECT_GT(question, 200);  // "Rodzaj gry:" is up
    EXPECT_EQ(pic.at(600, 400), rgb(3));
}

// A missing sample still lets the program run through to status 0, unlike the data files in
// UnusableDataFilesAreNamedAndTheMachineIsPutBack, which stop it.
TEST_F(ShooterScenario, AMissingSampleIsSkipped) {
    fs::remove(run_dir() / "expl.sam");
    const std::string keys = std::string(kToTheDialogue) + "Esc";
    EXPECT_EQ(run(std::string(kHeadless) + "--strict --keys \"" + keys + "\" --max-ms 20000"), 0)
        << stderr_text();
}

struct GameCase {
    const char* name;
    const char* answers;  // the keys of the four questions (and the typed targets)
};

class ShooterGame : public ShooterScenario, public ::testing::WithParamInterface<GameCase> {};

// The demo player wins a whole game; the congratulations stand until it presses a key,
// and Esc in the next dialogue ends the program cleanly. A first run finds when the
// congratulations are complete; the second, identical up to then, looks at them.
TEST_P(ShooterGame, TheDemoPlayerWinsAndTheCongratulationsStand) {
    std::string keys = kToTheDialogue;
    for (std::istringstream in(GetParam().answers); in;) {
        std::string key;
        // The stream only turns false after a read has failed, so the loop body runs once more
        // after the last key; this test keeps that pass from adding an empty step.
        if (in >> key) keys += key + " wait:300 ";
    }
    keys += "Enter";
    // Parsed here as well, to learn at what virtual time the script ends; the wait for Esc is
    // counted from there.
    const auto script = pc::host::parse_key_script(keys);
    ASSERT_TRUE(script.ok()) << script.error;
    const double script_end = static_cast<double>(script.script.end / pc::kMillisecond);

    // This script has no Esc, so after the win the program runs on to the time limit; 124 is the
    // expected status here.
    ASSERT_EQ(run(std::string(kHeadless) + "--autoplay --keys \"" + keys + "\" --log " +
                  in_scratch("first.log") + " --max-ms 900000"),
              124)
        << stderr_text();
    const auto first = log("first.log");
    const auto clicks = starting(first, "speaker on 500");
    // One click for each of the 11 characters of "GRATULACJE!", so the last click marks the moment
    // the text is complete.
    ASSERT_EQ(clicks.size(), 11u) << "the game was not won";
    const double done = clicks.back().ms;

    // Places Esc 6000 ms after the last click. If that click came at 300 000 ms and the script
    // ended at 8000, the added wait would be 298 000 ms.
    const long esc_wait = static_cast<long>(done + 6000 - script_end);
    const std::string all_keys = keys + " wait:" + std::to_string(esc_wait) + " Esc";
    // The picture is taken 1000 ms after the last click, well ahead of Esc, and the limit of 20
    // 000 ms after the click leaves time for the ending.
    ASSERT_EQ(run(std::string(kHeadless) + "--strict --autoplay --keys \"" + all_keys +
                  "\" --screenshot " + std::to_string(static_cast<long>(done) + 1000) + ":" +
                  in_scratch("won.png") + " --log " + in_scratch("second.log") + " --max-ms " +
                  std::to_string(static_cast<long>(done) + 20000)),
              0)
        << stderr_text();
    const auto second = log("second.log");
    ASSERT_EQ(starting(second, "speaker on 500").size(), 11u);
    // Exact equality is intended: the added wait must not change anything before Esc, or the
    // screenshot time taken from the first run would mean nothing here.
    EXPECT_EQ(starting(second, "speaker on 500").back().ms, done);
    expect_clean_end(second, 64422);
    EXPECT_TRUE(contains(second, "exit 0"));

    const auto pic = picture("won.png");
    ASSERT_EQ(pic.error, "");
    const auto mapy = read_bytes(run_dir() / "mapy.bin");
    // GRATULACJE!: frames of type 1, 1, 2, 2, 3, 3, 1, 1, 1, 1, 1 (bitmaps 1, 3 and 2).
    const int frame_bitmap[11] = {1, 1, 3, 3, 2, 2, 1, 1, 1, 1, 1};
    for (int i = 0; i < 11; ++i) {
        const Bitmap frame = decode_bitmap(mapy, kBitmapOffsets[frame_bitmap[i]]);
        // The letters stand side by side, 48 pixels each, from x = 104; the eleventh covers
        // 584-631.
        const int x0 = 104 + 48 * i;
        for (int x = 0; x < 48; ++x) {
            for (int y = 200; y < 205; ++y)
                ASSERT_EQ(pic.at(x0 + x, y), rgb(13)) << "letter " << i << " at " << x << "," << y;
            // Only the frame's top four rows and its last one, row 47 at y = 252, are compared;
            // the rows between are left out.
            for (int y = 0; y < 4; ++y)
                ASSERT_EQ(pic.at(x0 + x, 205 + y), rgb(frame.at(x, y)))
                    << "letter " << i << " frame at " << x << "," << y;
            ASSERT_EQ(pic.at(x0 + x, 252), rgb(frame.at(x, 47))) << "letter " << i;
        }
    }
    // The three progress columns are full.
    const int mark_bitmap[3] = {9, 7, 8};
    // Column s starts at x = 32 * s - 16, so at 16, 48 and 80. Places count upwards from the
    // bottom, 38 rows apart: place 1 is at y = 332 and place 8 at y = 66.
    for (int s = 1; s <= 3; ++s) {
        const Bitmap mark = decode_bitmap(mapy, kBitmapOffsets[mark_bitmap[s - 1]]);
        for (int n = 1; n <= 8; ++n)
            for (int y = 0; y < 15; ++y)
                for (int x = 0; x < 24; ++x)
                    ASSERT_EQ(pic.at(32 * s - 16 + x, 370 - 38 * n + y), rgb(mark.at(x, y)))
                        << "stage " << s << " place " << n;
    }
}

// Read with the case names, the four answers are letters or digits, the tempo, the difficulty, and
// random or typed targets. Only the cases whose fourth answer is 2 go on to type three targets.
INSTANTIATE_TEST_SUITE_P(
    Tempos, ShooterGame,
    ::testing::Values(GameCase{"SlowRandomLetters", "1 1 1 1"},
                      GameCase{"MediumRandomDigitsHard", "2 2 2 1"},
                      GameCase{"FastTypedPolishLetters", "1 3 1 2 Alt+a z Shift+Alt+s"},
                      GameCase{"FastTypedDigits", "2 3 1 2 7 0 7"}),
    [](const ::testing::TestParamInfo<GameCase>& info) { return std::string(info.param.name); });

// A fast game with Space held from the start shoots whatever falls through column 37:
// right and wrong symbols, so both samples play on the configured device.
class ShooterSound : public ShooterScenario {
  protected:
    std::vector<LogLine> play_with(const std::string& config, const std::string& extra = "") {
        // Must be written before the run. Only the second byte changes between the tests, and it
        // selects the sound device; the file lies in the scratch copy.
        write_bytes(run_dir() / "konfig.rj", {'x', static_cast<std::uint8_t>(config[0])});
        // There is no demo player here. Space stays down for 40 seconds and is released before the
        // first Esc leaves the game; the second Esc leaves the dialogue.
        const std::string keys = std::string(kToTheDialogue) +
                                 "1 wait:300 3 wait:300 1 wait:300 1 wait:300 Enter wait:1500 "
                                 "down:Space wait:40000 up:Space wait:500 Esc wait:2000 Esc";
        // EXPECT and not ASSERT, because an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_EQ(run(std::string(kHeadless) + "--strict " + extra + " --keys \"" + keys +
                      "\" --log " + in_scratch("sound.log") + " --max-ms 120000"),
                  0)
            << stderr_text();
        const auto lines = log("sound.log");
        expect_clean_end(lines, 64422);
        // Counting mode for the frame measurement, the play mode of the device, and the
        // programs' 18.52 Hz after each, every installation after a restore.
        const bool timer_samples = config == "g" || config == "1" || config == "2";
        // These devices get their samples from the timer interrupt, at 1 193 182 / 116 = 10 286
        // Hz; the others leave the game at divisor 1193, about 1000 Hz.
        std::vector<std::string> divisors;
        for (const LogLine& l : starting(lines, "pit0 divisor")) divisors.push_back(l.words);
        // The whole list is compared, so an additional, missing or reordered setting of the timer
        // fails too.
        EXPECT_EQ(divisors, (std::vector<std::string>{
                                "pit0 divisor 1193", "pit0 divisor 64422",
                                timer_samples ? "pit0 divisor 116" : "pit0 divisor 1193",
                                "pit0 divisor 64422"}));
        const auto play = starting(lines, "vector 09 set");
        EXPECT_EQ(play.size(), 1u);
        // The game's keyboard handler is the only one installed, so its time serves as the start
        // of play. The guard is needed because the EXPECT above does not stop on an empty list.
        game_start_ = play.empty() ? 0 : play.front().ms;
        return lines;
    }
    // Set by play_with; tests pass it to `starting` to leave out what was logged before play
    // began.
    double game_start_ = 0;
};

TEST_F(ShooterSound, SoundBlasterPlaysTheHitAndMissSamplesByDma) {
    const auto lines = play_with("b");
    EXPECT_TRUE(contains(lines, "pit0 divisor 1193"));
    EXPECT_TRUE(starting(lines, "pit0 divisor 116").empty());
    const auto blocks = starting(lines, "dma1 start", game_start_);
    ASSERT_GE(blocks.size(), 4u);
    // The last blocks of the two samples: 6 200 and 5 600 bytes end in blocks of 56 and 480.
    bool explosion_end = false, miss_end = false;
    // 56 and 480 are what 6 200 and 5 600 leave over 6 144 and 5 120, both multiples of 512. The
    // space in the searched text keeps a length such as 256 from matching " 56".
    for (const LogLine& b : blocks) {
        explosion_end |= b.words.ends_with(" 56");
        miss_end |= b.words.ends_with(" 480");
    }
    EXPECT_TRUE(explosion_end);
    EXPECT_TRUE(miss_end);
    EXPECT_TRUE(starting(lines, "lpt", game_start_).empty());
}

TEST_F(ShooterSound, ThePcSpeakerGetsTheSamplesAt10286Hz) {
    const auto lines = play_with("g");
    const auto fast = starting(lines, "pit0 divisor 116");
    ASSERT_EQ(fast.size(), 1u);
    // Counted from the switch to the fast timer, so that earlier speaker sounds cannot satisfy the
    // check.
    EXPECT_FALSE(starting(lines, "speaker on", fast.front().ms).empty());
    EXPECT_TRUE(starting(lines, "dma1 start").empty());
    EXPECT_TRUE(starting(lines, "lpt").empty());
}

TEST_F(ShooterSound, TheConverterOnEitherParallelPortGetsTheSamples) {
    for (const char* config : {"1", "2"}) {
        SCOPED_TRACE(config);
        // Each pass writes the configuration anew and replaces the log. The second port is given
        // in both passes, so only the configuration byte decides between them.
        const auto lines = play_with(config, "--lpt2 0x278");
        const auto fast = starting(lines, "pit0 divisor 116");
        ASSERT_EQ(fast.size(), 1u);
        // Played samples mean a long stream of port writes; a handful from setting up the port
        // would not pass.
        EXPECT_GT(starting(lines, "lpt ", fast.front().ms).size(), 100u);
        EXPECT_TRUE(starting(lines, "dma1 start").empty());
        EXPECT_TRUE(starting(lines, "speaker on", fast.front().ms).empty());
    }
}

TEST_F(ShooterSound, NoSoundWithC) {
    const auto lines = play_with("c");
    EXPECT_TRUE(starting(lines, "pit0 divisor 116").empty());
    EXPECT_TRUE(starting(lines, "dma1 start").empty());
    EXPECT_TRUE(starting(lines, "lpt").empty());
    // The speaker only has to be silent from the start of play; sounds before that are not judged.
    EXPECT_TRUE(starting(lines, "speaker on", game_start_).empty());
}

// Data files that cannot be used stop the program before its title with one message.
TEST_F(ShooterScenario, UnusableDataFilesAreNamedAndTheMachineIsPutBack) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, long>> files;  // name, new size (-1: removed)
        std::vector<const char*> named;
    };
    // The palette needs 192 bytes because entry 63, used by colour 15, takes bytes 189-191. The
    // size 7483 cuts into the bitmaps, the last of which starts at 7300.
    const Case cases[] = {
        {"no font24.2kf", {{"font24.2kf", -1}}, {"font24.2kf"}},
        {"mapy.bin short of its bitmaps", {{"mapy.bin", 7483}}, {"mapy.bin"}},
        {"paleta.rgb under 192 bytes", {{"paleta.rgb", 191}}, {"paleta.rgb"}},
        {"no e14x8.fon", {{"e14x8.fon", -1}}, {"e14x8.fon"}},
        {"no znaczek.bin", {{"znaczek.bin", -1}}, {"znaczek.bin"}},
        {"several at once", {{"mapy.bin", -1}, {"e14x8.fon", -1}}, {"mapy.bin", "e14x8.fon"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Staging again over the same directory brings back the files the case before removed or
        // shortened.
        stage_run_dir(scratch() / "run");
        for (const auto& [name, size] : c.files) {
            if (size < 0) {
                fs::remove(run_dir() / name);
            } else {
                auto bytes = read_bytes(run_dir() / name);
                bytes.resize(static_cast<std::size_t>(size));
                write_bytes(run_dir() / name, bytes);
            }
        }
        const int status = run(std::string(kHeadless) + "--strict --log " + in_scratch("bad.log") +
                               " --keys \"wait:3000 Space wait:1500 Esc\" --max-ms 20000");
        EXPECT_NE(status, 0);
        // 124 would mean that the program hung until the time limit and did not stop by itself.
        EXPECT_NE(status, 124);
        const std::string err = stderr_text();
        for (const char* name : c.named) EXPECT_NE(err.find(name), std::string::npos) << err;
        const auto lines = log("bad.log");
        EXPECT_TRUE(contains(lines, "mode 03"));
        EXPECT_TRUE(starting(lines, "report vector").empty());
        // This way out logs no exit line, so the status returned by `run` has to show the failure.
        EXPECT_TRUE(starting(lines, "exit").empty());
    }
}

TEST_F(ShooterScenario, ADataDirectoryPathOver127CharactersIsRefused) {
    // Each step adds 14 characters, so the path ends up between 140 and 153 characters unless the
    // scratch path is already longer. It lies inside the scratch directory, so TearDown removes
    // it.
    fs::path deep = scratch();
    while (deep.string().size() < 140) deep /= "katalog_z_gra";
    // Also makes `deep` the run directory, so the program is started from there and looks for its
    // data under the long path.
    stage_run_dir(deep);
    const int status = run(std::string(kHeadless) + "--log " + in_scratch("deep.log") +
                           " --keys \"wait:3000 Space wait:1500 Esc\" --max-ms 20000");
    EXPECT_NE(status, 0);
    EXPECT_NE(status, 124);
    const std::string err = stderr_text();
    // The message has to name both the file that could not be reached and the limit that was
    // passed.
    EXPECT_NE(err.find("font24.2kf"), std::string::npos) << err;
    EXPECT_NE(err.find("127"), std::string::npos) << err;
    EXPECT_TRUE(contains(log("deep.log"), "mode 03"));
}

}  // namespace
