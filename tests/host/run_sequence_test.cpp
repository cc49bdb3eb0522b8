#include "host/core/run_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/core/exit_status.h"
#include "host/core/host_error.h"
#include "platform/bios.h"
#include "platform/data_file_error.h"
#include "platform/keyboard_controller.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "run_fixture.h"
#include "support/full_disk.h"

namespace pc::host {
namespace {

namespace fs = std::filesystem;

// What the fakes and the test programs saw.
struct Seen {
    int program_calls = 0;
    int argc = 0;
    std::string argv0;
    bool argv_ends = false;
    std::int64_t time = 0;
    std::uint16_t lpt1 = 0, lpt2 = 0;
    int key = 0;
    int autoplay_calls = 0;
    std::string order;  // "F" a front end frame, "A" the demo player's
    int paces = 0;
    std::vector<std::pair<std::string, std::string>> error_boxes;
    bool extra_made = false;
    Time extra_ended_at = -1;
    std::vector<std::pair<int, std::string>> ended;
};
Seen seen;

// A front end that records what the run asks of it. It closes like a window after
// `close_after_frames` frames (0 = never) and fails its finish with `finish_error`.
class FakeFrontEnd : public FrontEnd {
  public:
    FakeFrontEnd(int close_after_frames, std::string finish_error)
        : close_after_(close_after_frames), finish_error_(std::move(finish_error)) {}
    void frame(Time) override {
        seen.order += 'F';
        if (close_after_ && ++frames_ == close_after_) throw PowerOff{0};
    }
    Pacing pace(Time, Time) override {
        ++seen.paces;
        return {};
    }
    void show_error(const std::string& title, const std::string& text) override {
        seen.error_boxes.emplace_back(title, text);
    }
    std::string finish() override { return finish_error_; }

  private:
    int close_after_;
    int frames_ = 0;
    std::string finish_error_;
};

class FakeExtra : public RunExtra {
  public:
    void ended(Machine& m, const ErrorLine& error) override {
        seen.extra_ended_at = m.now();
        error("the extra missed something");
    }
};

class FakeEntry : public RunEntry {
  public:
    std::int64_t host_unix_seconds() const override { return 1'234'567; }
    std::string refused(const Options& o) const override {
        return o.mute ? "--mute: this entry cannot be quiet" : "";
    }
    std::unique_ptr<FrontEnd> front_end(Machine&, DisplayFrame&, const Options&) override {
        if (!cannot_make.empty()) throw HostError(cannot_make);
        return std::make_unique<FakeFrontEnd>(close_after_frames, finish_error);
    }
    std::unique_ptr<RunExtra> extra(Machine&, DisplayFrame&, const Options&) override {
        if (!with_extra) return nullptr;
        seen.extra_made = true;
        return std::make_unique<FakeExtra>();
    }
    void ended(int status, const std::string& report) override {
        seen.ended.emplace_back(status, report);
    }

    std::string cannot_make;
    int close_after_frames = 0;
    std::string finish_error;
    bool with_extra = false;
};

int returns_0x1234(int argc, char** argv) {
    ++seen.program_calls;
    seen.argc = argc;
    seen.argv0 = argv[0];
    seen.argv_ends = argv[1] == nullptr;
    seen.time = pc::time();
    seen.lpt1 = pc::peek(0x40, 0x08);
    seen.lpt2 = pc::peek(0x40, 0x0A);
    return 0x1234;
}
int runs_forever(int, char**) {
    ++seen.program_calls;
    for (;;) pc::idle();
}
int throws_host_error(int, char**) {
    ++seen.program_calls;
    pc::delay(100);
    throw HostError("the disk went away");
}
int throws_internal_error(int, char**) {
    ++seen.program_calls;
    throw std::logic_error("a device lost its state");
}
void program_handler() {}
int leaves_vector_replaced(int, char**) {
    ++seen.program_calls;
    pc::setvect(0x1C, &program_handler);
    return 0;
}
int misses_data_files(int, char**) {
    ++seen.program_calls;
    pc::setvect(0x09, &program_handler);
    pc::bios_set_mode(0x12);
    DataProblems problems;
    problems.add("paleta.rgb", "the palette", "missing", "/data/dir");
    problems.add("mapy.bin", "a map file", "too short", "/data/dir");
    problems.throw_if_any();
    return 0;
}
// A data file that went missing after the program had started.
int loses_a_data_file(int, char**) {
    ++seen.program_calls;
    DataProblems problems;
    problems.add("yellowrt.not", "the tune", "missing", "/data/dir");
    problems.throw_if_any(DataStage::kRunning);
    return 0;
}
int reads_a_key(int, char**) {
    ++seen.program_calls;
    seen.key = pc::getch();
    return 0;
}
void autoplay(Machine&, Time) {
    seen.order += 'A';
}
// A demo player that presses 'a' at its 30th frame.
void presses_a(Machine& m, Time) {
    if (++seen.autoplay_calls == 30) m.keyboard().key_down(0x1E, false);
}

class RunSequenceTest : public testing::RunTest {
  protected:
    void SetUp() override {
        seen = Seen{};
        RunTest::SetUp();
    }
    int start(int argc, char** argv, const ProgramInfo& program) override {
        return run_sequence(argc, argv, program, entry_);
    }

    FakeEntry entry_;
};

// Each way a program's run can end, its exit status, what stderr says and what the log
// says last about the program.
TEST_F(RunSequenceTest, EachWayOfEndingHasItsStatusMessageAndLogLine) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int (*main)(int, char**);
        int close_after_frames;
        int status;
        std::string message;  // the whole of stderr
        std::string log_line;
    };
    const Case cases[] = {
        {"returns: the low byte", {}, &returns_0x1234, 0, 0x34, "", " exit 52\n"},
        {"time limit",
         {"--max-ms", "300"},
         &runs_forever,
         0,
         kExitTimeLimit,
         "",
         "300.000 power off 124\n"},
        {"the front end closes", {}, &runs_forever, 5, 0, "", " power off 0\n"},
        {"host error",
         {},
         &throws_host_error,
         0,
         kExitHostError,
         "demo: the disk went away\n",
         " host error\n"},
        {"internal error",
         {},
         &throws_internal_error,
         0,
         kExitInternal,
         "demo: the emulated PC stopped: a device lost its state\n",
         " internal error\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seen = Seen{};
        entry_.close_after_frames = c.close_after_frames;
        EXPECT_EQ(run(c.args, c.main), c.status);
        EXPECT_EQ(stderr_, c.message);
        EXPECT_NE(log().find(c.log_line), std::string::npos) << log();
        // The log tells of an exit only when the program returned.
        EXPECT_EQ(log().find(" exit ") != std::string::npos, c.log_line.starts_with(" exit "))
            << log();
        EXPECT_NE(log().find(" report pit0 divisor"), std::string::npos) << log();
        ASSERT_EQ(seen.ended.size(), 1u);
        EXPECT_EQ(seen.ended[0], std::make_pair(c.status, c.message));
        EXPECT_TRUE(seen.error_boxes.empty());
    }
}

// The program is called with its own path as its only argument, on a machine built as
// the options ask: the clock at --seed (the entry's clock without it), the printer ports.
TEST_F(RunSequenceTest, TheProgramGetsItsOwnPathAndTheMachineTheOptionsAskFor) {
    EXPECT_EQ(run({}, &returns_0x1234), 0x34);
    EXPECT_EQ(seen.argc, 1);
    EXPECT_TRUE(seen.argv_ends);
    EXPECT_TRUE(fs::path(seen.argv0).is_absolute()) << seen.argv0;
    EXPECT_EQ(fs::canonical(seen.argv0), fs::canonical("/proc/self/exe"));
    EXPECT_EQ(seen.time, 1'234'567);
    EXPECT_EQ(run({"--seed", "99", "--lpt1", "278", "--lpt2", "3bc"}, &returns_0x1234), 0x34);
    EXPECT_EQ(seen.time, 99);
    EXPECT_EQ(seen.lpt1, 0x278);
    EXPECT_EQ(seen.lpt2, 0x3BC);
}

// With --strict, what a program that ended by itself left behind is status 3 when it
// returned 0; without --strict it is only in the log.
TEST_F(RunSequenceTest, StrictTurnsLeftoversIntoStatus3) {
    EXPECT_EQ(run({}, &leaves_vector_replaced), 0);
    EXPECT_NE(log().find("report vector 1c not restored"), std::string::npos) << log();
    EXPECT_EQ(stderr_, "");

    seen = Seen{};
    EXPECT_EQ(run({"--strict"}, &leaves_vector_replaced), kExitStrict);
    EXPECT_EQ(stderr_, "demo: left interrupt vector 1Ch replaced\n");
    ASSERT_EQ(seen.ended.size(), 1u);
    EXPECT_EQ(seen.ended[0], std::make_pair(kExitStrict, stderr_));

    EXPECT_EQ(run({"--strict"}, &returns_0x1234), 0x34);  // clean: its own status
    EXPECT_EQ(stderr_, "");
}

// stderr is not a terminal here (the test captures it), so the text is shown in the
// front end's box as well; the report that the entry gets holds it as stderr does.
TEST_F(RunSequenceTest, MissingDataFilesAreToldOnStderrInTheBoxAndInTheReport) {
    EXPECT_EQ(run({"--strict"}, &misses_data_files), kExitHostError);
    const std::string problems =
        "\"paleta.rgb\", the palette: missing (looked for in /data/dir)\n"
        "\"mapy.bin\", a map file: too short (looked for in /data/dir)\n";
    EXPECT_EQ(stderr_, "demo: cannot start:\n" + problems);
    ASSERT_EQ(seen.error_boxes.size(), 1u);
    EXPECT_EQ(seen.error_boxes[0].first, "demo: cannot start");
    EXPECT_EQ(seen.error_boxes[0].second, problems);
    ASSERT_EQ(seen.ended.size(), 1u);
    EXPECT_EQ(seen.ended[0], std::make_pair(kExitHostError, stderr_));
    const std::string l = log();
    const auto mode12 = l.find(" mode 12\n");
    EXPECT_NE(mode12, std::string::npos) << l;
    EXPECT_NE(l.find(" mode 03\n", mode12 == std::string::npos ? 0 : mode12), std::string::npos)
        << l;                                                   // back in text mode
    EXPECT_EQ(l.find("not restored"), std::string::npos) << l;  // every vector put back
    EXPECT_NE(l.find(" cannot start: \"paleta.rgb\""), std::string::npos) << l;
}

// A file that failed once the program had started: the same, headed "cannot go on".
TEST_F(RunSequenceTest, ADataFileLostWhileRunningIsToldAsCannotGoOn) {
    EXPECT_EQ(run({"--strict"}, &loses_a_data_file), kExitHostError);
    const std::string problem = "\"yellowrt.not\", the tune: missing (looked for in /data/dir)\n";
    EXPECT_EQ(stderr_, "demo: cannot go on:\n" + problem);
    ASSERT_EQ(seen.error_boxes.size(), 1u);
    EXPECT_EQ(seen.error_boxes[0].first, "demo: cannot go on");
    EXPECT_EQ(seen.error_boxes[0].second, problem);
    EXPECT_NE(log().find(" cannot go on: \"yellowrt.not\""), std::string::npos) << log();
    EXPECT_NE(log().find(" mode 03\n"), std::string::npos) << log();
}

TEST_F(RunSequenceTest, AFrontEndThatCannotBeMadeStopsBeforeTheProgram) {
    entry_.cannot_make = "cannot open a window (no display)";
    EXPECT_EQ(run({}, &returns_0x1234), kExitHostError);
    EXPECT_EQ(stderr_, "demo: cannot open a window (no display)\n");
    EXPECT_EQ(seen.program_calls, 0);
    ASSERT_EQ(seen.ended.size(), 1u);
    EXPECT_EQ(seen.ended[0], std::make_pair(kExitHostError, stderr_));
}

TEST_F(RunSequenceTest, AFrontEndThatCannotFinishFailsARunThatEndedWell) {
    entry_.finish_error = "writing the sound file \"x.wav\" failed";
    EXPECT_EQ(run({}, &returns_0x1234), kExitHostError);
    EXPECT_EQ(stderr_, "demo: writing the sound file \"x.wav\" failed\n");
    ASSERT_EQ(seen.ended.size(), 1u);
    EXPECT_EQ(seen.ended[0].second, stderr_);
}

TEST_F(RunSequenceTest, TheEntrysExtraIsToldOfTheEndAndReportsIntoTheRun) {
    entry_.with_extra = true;
    EXPECT_EQ(run({"--max-ms", "250"}, &runs_forever), kExitTimeLimit);
    EXPECT_TRUE(seen.extra_made);
    EXPECT_EQ(seen.extra_ended_at, 250 * kMillisecond);
    EXPECT_EQ(stderr_, "demo: the extra missed something\n");
    ASSERT_EQ(seen.ended.size(), 1u);
    EXPECT_EQ(seen.ended[0], std::make_pair(kExitTimeLimit, stderr_));
}

// The frame hook: the front end's frame, then the demo player's, at every frame; the
// front end paces virtual time.
TEST_F(RunSequenceTest, TheFrontEndFramesAndPacesAndTheDemoPlayerFollowsIt) {
    EXPECT_EQ(run({"--autoplay", "--max-ms", "1000"}, &runs_forever, &autoplay), kExitTimeLimit);
    EXPECT_GE(seen.order.size(), 2u * 59);
    EXPECT_LE(seen.order.size(), 2u * 61);
    for (std::size_t i = 0; i + 1 < seen.order.size(); i += 2)
        ASSERT_EQ(seen.order.substr(i, 2), "FA") << seen.order;
    EXPECT_GT(seen.paces, 0);

    seen.order.clear();
    EXPECT_EQ(run({"--max-ms", "1000"}, &runs_forever, &autoplay), kExitTimeLimit);
    EXPECT_EQ(seen.order.find('A'), std::string::npos);  // not without --autoplay
}

TEST_F(RunSequenceTest, TheDemoPlayersKeysReachTheProgram) {
    EXPECT_EQ(run({"--autoplay", "--max-ms", "2000"}, &reads_a_key, &presses_a), 0);
    EXPECT_EQ(seen.key, 'a');
    EXPECT_EQ(seen.autoplay_calls, 30);  // the program ended just after frame 30
    EXPECT_EQ(run({"--max-ms", "1000"}, &runs_forever, &presses_a), kExitTimeLimit);
    EXPECT_EQ(seen.autoplay_calls, 30);  // not without --autoplay
}

// Refusals stop before the machine is built, with status 2 and one line each; a bad
// option is followed by the usage on stderr, which the report leaves out.
TEST_F(RunSequenceTest, OptionsThatCannotRunAreRefusedOnceBeforeTheProgram) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        void (*autoplay_frame)(Machine&, Time);
        std::string line;
        bool usage;
    };
    const Case cases[] = {
        {"no demo player",
         {"--autoplay"},
         nullptr,
         "demo: --autoplay: this program has no demo player\n",
         false},
        {"the entry refuses",
         {"--mute"},
         nullptr,
         "demo: --mute: this entry cannot be quiet\n",
         false},
        // The program's own refusal comes first.
        {"both",
         {"--autoplay", "--mute"},
         nullptr,
         "demo: --autoplay: this program has no demo player\n",
         false},
        {"bad option", {"--volume", "3"}, &autoplay, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seen = Seen{};
        EXPECT_EQ(run(c.args, &returns_0x1234, c.autoplay_frame), kExitBadOptions);
        EXPECT_EQ(seen.program_calls, 0);
        ASSERT_EQ(seen.ended.size(), 1u);
        EXPECT_EQ(seen.ended[0].first, kExitBadOptions);
        const std::string& report = seen.ended[0].second;
        if (!c.line.empty()) {
            EXPECT_EQ(report, c.line);
        }
        EXPECT_NE(report.rfind("demo: ", 0), std::string::npos) << report;
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
        if (c.usage) {
            EXPECT_NE(report.find("--volume"), std::string::npos) << report;
            EXPECT_EQ(stderr_.rfind(report + "\nUsage: demo", 0), 0u) << stderr_;
        } else {
            EXPECT_EQ(stderr_, report);
        }
    }
}

TEST_F(RunSequenceTest, AnUnwritableLogIsReported) {
    EXPECT_EQ(run_as_given({"--log", "/nonexistent/x.log"}, &returns_0x1234), kExitHostError);
    EXPECT_EQ(stderr_, "demo: cannot write the log \"/nonexistent/x.log\"\n");
    EXPECT_EQ(seen.program_calls, 0);
}

TEST_F(RunSequenceTest, ALogThatCannotBeWrittenWholeIsExitStatus1) {
    const std::string full = pc::testing::full_disk_file(dir_);
    if (full.empty()) GTEST_SKIP() << "this system has no /dev/full";
    const std::string names = "log \"" + full + "\"";
    expect_full_disk_fails(
        {{"program returns", {"--log", full}, &returns_0x1234, names},
         {"time limit", {"--log", full, "--max-ms", "300"}, &runs_forever, names}},
        full);
}

}  // namespace
}  // namespace pc::host
