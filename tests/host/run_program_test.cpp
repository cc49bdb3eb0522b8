// What the native entry adds to the run sequence (whose own tests are
// run_sequence_test.cpp): the window front end, or the headless one with --headless, with
// the hint to use --headless when no window opens; the host's clock without --seed; and
// the screenshots of --screenshot.
#include "host/native/run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "host/core/png_reader.h"
#include "host/window/presenter_choice.h"
#include "platform/pc.h"
#include "run_fixture.h"
#include "support/full_disk.h"

namespace pc::host {
namespace {

namespace fs = std::filesystem;

// What the test programs saw (the programs are plain functions, as the real ones are).
struct Seen {
    int calls = 0;
    std::int64_t time = 0;
};
// Global because a program is a plain function pointer and can't carry a reference to the test. It
// is cleared once per test, not per run, so a second run in the same test still sees the values of
// the first.
Seen seen;

int returns_five(int, char**) {
    ++seen.calls;
    seen.time = pc::time();
    return 5;
}

int runs_forever(int, char**) {
    ++seen.calls;
    for (;;) pc::idle();
}

int beeps(int, char**) {
    ++seen.calls;
    pc::delay(200);
    pc::sound(440);
    pc::delay(300);
    pc::nosound();
    pc::delay(500);
    return 0;
}

// An environment variable set for the life of the object, then put back as it was.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class RunProgramTest : public testing::RunTest {
  protected:
    void SetUp() override {
        seen = Seen{};
        RunTest::SetUp();
    }
    int start(int argc, char** argv, const ProgramInfo& program) override {
        return run_program(argc, argv, program);
    }
};

// With a video driver that SDL cannot start, a window cannot open: the run without
// --headless stops before the program with the hint, the one with --headless never tries.
TEST_F(RunProgramTest, TheWindowIsTriedUnlessHeadlessAndItsFailureSuggestsHeadless) {
    const ScopedVariable driver("SDL_VIDEODRIVER", "no-such-driver");
    const ScopedVariable presenter(kPresenterVariable, "surface");  // no renderer probe
    EXPECT_EQ(run({}, &returns_five), kExitHostError);
    EXPECT_TRUE(stderr_.starts_with("demo: cannot open a window (")) << stderr_;
    EXPECT_TRUE(stderr_.ends_with("); run with --headless to play without a display\n")) << stderr_;
    EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
    EXPECT_EQ(seen.calls, 0);

    EXPECT_EQ(run({"--headless"}, &returns_five), 5);
    EXPECT_EQ(stderr_, "");
    EXPECT_EQ(seen.calls, 1);
}

TEST_F(RunProgramTest, WithoutASeedThePCsClockIsTheHosts) {
    const std::int64_t before = std::time(nullptr);
    EXPECT_EQ(run({"--headless"}, &returns_five), 5);
    const std::int64_t after = std::time(nullptr);
    EXPECT_GE(seen.time, before);
    EXPECT_LE(seen.time, after + 1);
}

TEST_F(RunProgramTest, AudioOutRecordsTheWholeRunAsWav) {
    const std::string wav = (dir_ / "out.wav").string();
    ASSERT_EQ(run({"--headless", "--audio-out", wav}, &beeps), 0) << stderr_;
    std::ifstream f(wav, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(f), {}};
    ASSERT_GT(bytes.size(), 44u);
    // WAV numbers are little-endian. Each byte goes through uint8_t first because a plain char may
    // be signed, and a byte of 0x80 or more would then fill the upper bits with ones.
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at])) |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3])) << 24;
    };
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(u32(24), 48000u);  // sample rate
    // Offset 40 holds the length of the sample data in bytes; with 16-bit mono samples, half of it
    // is the number of frames. The file size must agree with it, 44 bytes of header plus the data,
    // which shows that the header was completed at the end of the run.
    const std::uint32_t frames = u32(40) / 2;
    EXPECT_EQ(bytes.size(), 44u + frames * 2);
    // One second of virtual time, finished to the end.
    EXPECT_NEAR(static_cast<double>(frames), 48000.0, 480.0);
    // Largest absolute sample between two moments in seconds. Sample i lies at byte 44 + 2 * i,
    // low byte first, so 0.25 s starts at sample 12000, byte 24044.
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
    // The windows keep clear of the changes at 0.2 and 0.5 s: 50 ms on each side of the tone's
    // start and before its end, and 200 ms after it, so a gradual start or decay doesn't count.
    EXPECT_LT(peak(0.0, 0.15), 50);     // silence before the tone
    EXPECT_GT(peak(0.25, 0.45), 3000);  // the tone
    EXPECT_LT(peak(0.7, 0.95), 50);     // silence after it
}

// A screenshot is written at its virtual time; one whose time the run never reached is
// told on stderr with the time the program ended at.
TEST_F(RunProgramTest, ScreenshotsAreTakenAndTheOnesNeverReachedAreTold) {
    const std::string shot = (dir_ / "shot.png").string();
    const std::string late = (dir_ / "late.png").string();
    EXPECT_EQ(run({"--headless", "--max-ms", "500", "--screenshot", "100:" + shot, "--screenshot",
                   "900:" + late},
                  &runs_forever),
              kExitTimeLimit);
    const PngPicture picture = read_png(shot);
    EXPECT_EQ(picture.error, "");
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 480);
    EXPECT_NE(log().find("100.000 screenshot shot.png\n"), std::string::npos) << log();
    EXPECT_FALSE(fs::exists(late));
    EXPECT_EQ(stderr_, "demo: screenshot at 900 ms not taken: the program ended at 500 ms\n");
}

TEST_F(RunProgramTest, ASoundFileOrScreenshotThatCannotBeWrittenWholeIsExitStatus1) {
    const std::string full = pc::testing::full_disk_file(dir_);
    if (full.empty()) GTEST_SKIP() << "this system has no /dev/full";
    expect_full_disk_fails({{"sound, program returns 5",
                             {"--headless", "--audio-out", full},
                             &returns_five,
                             "sound file \"" + full + "\""},
                            {"sound, time limit",
                             {"--headless", "--audio-out", full, "--max-ms", "300"},
                             &runs_forever,
                             "sound file \"" + full + "\""},
                            {"screenshot, time limit",
                             {"--headless", "--screenshot", "100:" + full, "--max-ms", "300"},
                             &runs_forever,
                             "\"" + full + "\""}},
                           full);
}

}  // namespace
}  // namespace pc::host
