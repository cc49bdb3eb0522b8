#include "host/native/run_program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/data_file_error.h"
#include "platform/keyboard_controller.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "support/full_disk.h"

namespace pc::host {
namespace {

namespace fs = std::filesystem;

// What the test programs saw (the programs are plain functions, as the real ones are).
struct Seen {
    int argc = 0;
    std::string argv0;
    bool argv_ends = false;
    std::int64_t time = 0;
    std::uint16_t lpt1 = 0, lpt2 = 0;
    int key = 0;
    int autoplay_calls = 0;
    Time last_autoplay = 0;
};
Seen seen;

void program_handler() {}

int returns_five(int argc, char** argv) {
    seen.argc = argc;
    seen.argv0 = argv[0];
    seen.argv_ends = argv[1] == nullptr;
    seen.time = pc::time();
    seen.lpt1 = pc::peek(0x40, 0x08);
    seen.lpt2 = pc::peek(0x40, 0x0A);
    return 5;
}

int leaves_vector_replaced(int, char**) {
    pc::setvect(0x1C, &program_handler);
    return 0;
}

int runs_forever(int, char**) {
    for (;;) pc::idle();
}

int misses_data_files(int, char**) {
    pc::setvect(0x09, &program_handler);
    pc::bios_set_mode(0x12);
    DataProblems problems;
    problems.add("paleta.rgb", "the palette", "missing", "/data/dir");
    problems.add("mapy.bin", "a map file", "too short", "/data/dir");
    problems.throw_if_any();
    return 0;
}

int reads_a_key(int, char**) {
    seen.key = pc::getch();
    return 0;
}

int beeps(int, char**) {
    pc::delay(200);
    pc::sound(440);
    pc::delay(300);
    pc::nosound();
    pc::delay(500);
    return 0;
}

void autoplay(Machine& m, Time now) {
    if (++seen.autoplay_calls == 30) m.keyboard().key_down(0x1E, false);  // 'a'
    seen.last_autoplay = now;
}

class RunProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        seen = Seen{};
        dir_ = fs::temp_directory_path() / ("pc-run-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    int run(std::vector<std::string> args, int (*main)(int, char**),
            void (*autoplay_frame)(Machine&, Time) = nullptr) {
        args.insert(args.begin(), "test-program");
        args.insert(args.end(), {"--log", log_path()});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::testing::internal::CaptureStderr();
        const int status =
            run_program(static_cast<int>(args.size()), argv.data(), {"demo", main, autoplay_frame});
        stderr_ = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(has_machine());  // nothing is left behind
        return status;
    }
    std::string log_path() const { return (dir_ / "run.log").string(); }
    std::string log() const {
        std::ifstream f(log_path());
        return {std::istreambuf_iterator<char>(f), {}};
    }

    fs::path dir_;
    std::string stderr_;
};

TEST_F(RunProgramTest, TheProgramGetsItsOwnPathAndItsStatusIsTheExitStatus) {
    EXPECT_EQ(
        run({"--headless", "--seed", "1000000", "--lpt1", "278", "--lpt2", "3bc"}, &returns_five),
        5);
    EXPECT_EQ(seen.argc, 1);
    EXPECT_TRUE(seen.argv_ends);
    EXPECT_TRUE(fs::path(seen.argv0).is_absolute()) << seen.argv0;
    EXPECT_TRUE(fs::exists(seen.argv0)) << seen.argv0;
    EXPECT_EQ(fs::canonical(seen.argv0), fs::canonical("/proc/self/exe"));
    EXPECT_EQ(seen.time, 1'000'000);
    EXPECT_EQ(seen.lpt1, 0x278);
    EXPECT_EQ(seen.lpt2, 0x3BC);
    EXPECT_NE(log().find(" exit 5\n"), std::string::npos) << log();
    EXPECT_NE(log().find(" report pit0 divisor"), std::string::npos) << log();
}

TEST_F(RunProgramTest, StrictTurnsLeftoversIntoStatus3) {
    EXPECT_EQ(run({"--headless"}, &leaves_vector_replaced), 0);
    EXPECT_NE(log().find("report vector 1c not restored"), std::string::npos) << log();
    EXPECT_EQ(stderr_, "");

    EXPECT_EQ(run({"--headless", "--strict"}, &leaves_vector_replaced), kExitStrict);
    EXPECT_NE(stderr_.find("1Ch"), std::string::npos) << stderr_;

    EXPECT_EQ(run({"--headless", "--strict"}, &returns_five), 5);  // clean: its own status
}

TEST_F(RunProgramTest, TheTimeLimitPowersOff) {
    EXPECT_EQ(run({"--headless", "--max-ms", "500"}, &runs_forever), kExitTimeLimit);
    EXPECT_NE(log().find("500.000 power off 124\n"), std::string::npos) << log();
    EXPECT_EQ(log().find(" exit "), std::string::npos) << log();
}

TEST_F(RunProgramTest, MissingDataFilesPutTheMachineBackAndListEveryProblem) {
    EXPECT_EQ(run({"--headless", "--strict"}, &misses_data_files), kExitHostError);
    EXPECT_NE(stderr_.find("demo: cannot start:\n"), std::string::npos) << stderr_;
    EXPECT_NE(stderr_.find("\"paleta.rgb\", the palette: missing (looked for in /data/dir)\n"),
              std::string::npos)
        << stderr_;
    EXPECT_NE(stderr_.find("\"mapy.bin\", a map file: too short (looked for in /data/dir)\n"),
              std::string::npos)
        << stderr_;
    const std::string l = log();
    const auto mode12 = l.find(" mode 12\n");
    const auto mode03 = l.find(" mode 03\n", mode12 == std::string::npos ? 0 : mode12);
    EXPECT_NE(mode12, std::string::npos) << l;
    EXPECT_NE(mode03, std::string::npos) << l;                  // back in text mode
    EXPECT_EQ(l.find("not restored"), std::string::npos) << l;  // every vector put back
    EXPECT_NE(l.find("cannot start: \"paleta.rgb\""), std::string::npos) << l;
}

TEST_F(RunProgramTest, TheDemoPlayerRunsAtEveryFrameAndItsKeysReachTheProgram) {
    EXPECT_EQ(run({"--headless", "--autoplay", "--max-ms", "2000"}, &reads_a_key, &autoplay), 0);
    EXPECT_EQ(seen.key, 'a');
    EXPECT_EQ(seen.autoplay_calls, 30);  // the program ended just after frame 30
    EXPECT_EQ(run({"--headless", "--max-ms", "1000"}, &runs_forever, &autoplay), kExitTimeLimit);
    EXPECT_EQ(seen.autoplay_calls, 30);  // not without --autoplay
}

TEST_F(RunProgramTest, OptionProblemsStopBeforeTheProgramRuns) {
    EXPECT_EQ(run({"--headless", "--autoplay"}, &returns_five), kExitBadOptions);
    EXPECT_NE(stderr_.find("no demo player"), std::string::npos) << stderr_;
    EXPECT_EQ(run({"--headless", "--volume", "3"}, &returns_five), kExitBadOptions);
    EXPECT_NE(stderr_.find("--volume"), std::string::npos) << stderr_;
    EXPECT_NE(stderr_.find("Usage: demo"), std::string::npos) << stderr_;
    EXPECT_EQ(seen.argc, 0);  // never called
}

TEST_F(RunProgramTest, AudioOutRecordsTheWholeRunAsWav) {
    const std::string wav = (dir_ / "out.wav").string();
    ASSERT_EQ(run({"--headless", "--audio-out", wav}, &beeps), 0) << stderr_;
    std::ifstream f(wav, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(f), {}};
    ASSERT_GT(bytes.size(), 44u);
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at])) |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3])) << 24;
    };
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(u32(24), 48000u);  // sample rate
    const std::uint32_t frames = u32(40) / 2;
    EXPECT_EQ(bytes.size(), 44u + frames * 2);
    // One second of virtual time, finished to the end.
    EXPECT_NEAR(static_cast<double>(frames), 48000.0, 480.0);
    auto peak = [&](double from_s, double to_s) {
        int p = 0;
        for (auto i = static_cast<std::size_t>(from_s * 48000);
             i < static_cast<std::size_t>(to_s * 48000); ++i) {
            const auto v =
                static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[44 + 2 * i]) |
                                          static_cast<std::uint8_t>(bytes[45 + 2 * i]) << 8);
            p = std::max(p, std::abs(static_cast<int>(v)));
        }
        return p;
    };
    EXPECT_LT(peak(0.0, 0.15), 50);     // silence before the tone
    EXPECT_GT(peak(0.25, 0.45), 3000);  // the tone
    EXPECT_LT(peak(0.7, 0.95), 50);     // silence after it
}

TEST_F(RunProgramTest, AnUnwritableLogIsReported) {
    std::vector<std::string> args = {"test-program", "--headless", "--log", "/nonexistent/x.log"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run_program(4, argv.data(), {"demo", &returns_five, nullptr}), kExitHostError);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("/nonexistent/x.log"),
              std::string::npos);
    EXPECT_EQ(seen.argc, 0);
}

// Every file the run writes must be written whole: a full disk is exit status 1 with a
// message naming the file, whatever status the program or the time limit gave.
TEST_F(RunProgramTest, AnOutputFileThatCannotBeWrittenWholeIsExitStatus1) {
    const std::string full = pc::testing::full_disk_file(dir_);
    if (full.empty()) GTEST_SKIP() << "this system has no /dev/full";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int (*main)(int, char**);
        std::string message_part;
    };
    const Case cases[] = {
        {"log, program returns 5", {"--log", full}, &returns_five, "log \"" + full + "\""},
        {"log, time limit",
         {"--log", full, "--max-ms", "300"},
         &runs_forever,
         "log \"" + full + "\""},
        {"sound, program returns 5",
         {"--audio-out", full},
         &returns_five,
         "sound file \"" + full + "\""},
        {"sound, time limit",
         {"--audio-out", full, "--max-ms", "300"},
         &runs_forever,
         "sound file \"" + full + "\""},
        {"screenshot, time limit",
         {"--screenshot", "100:" + full, "--max-ms", "300"},
         &runs_forever,
         "\"" + full + "\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"test-program", "--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::testing::internal::CaptureStderr();
        const int status =
            run_program(static_cast<int>(args.size()), argv.data(), {"demo", c.main, nullptr});
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, kExitHostError) << err;
        EXPECT_NE(err.find(c.message_part), std::string::npos) << err;
        EXPECT_TRUE(fs::exists(full));
        EXPECT_FALSE(has_machine());
    }
}

}  // namespace
}  // namespace pc::host
