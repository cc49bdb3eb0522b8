// Runs the demo program as a person's script would: a separate process, headless, keys
// from --keys, a screenshot, the event log, and checks what came out.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/core/png_reader.h"
#include "platform/vga_renderer.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using pc::VgaRenderer;

// A file that is missing or cannot be opened reads as an empty string, so a run that wrote nothing
// fails in the content checks and not here. Binary mode keeps the PNG bytes exact for the
// comparisons.
std::string read_file(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// Each test gets its own directory, and its runs share it: stdout and stderr always land in its
// top level and each run overwrites them, so they have to be read before the next run.
class DemoScenario : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = pc::testing::fresh_scratch_dir("pc-scenario"); }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the program in the scratch directory (or `sub` in it); returns its exit status.
    int run(const std::string& args, const std::string& env = "", const std::string& sub = "") {
        // An empty `sub` leaves the path at the scratch directory itself. Relative names in `args`
        // resolve here, which lets two runs use the same file names without meeting.
        const fs::path where = dir_ / sub;
        fs::create_directories(where);
        // `env` stands directly before the program, so the shell sets those variables for this one
        // command only.
        const std::string cmd = "cd '" + where.string() + "' && " + env + " '" + DEMO_PROGRAM +
                                "' " + args + " >'" + (dir_ / "stdout").string() + "' 2>'" +
                                (dir_ / "stderr").string() + "'";
        const int raw = std::system(cmd.c_str());
        // -1 cannot be mistaken for an exit status, which lies in 0-255; it covers a shell that
        // did not start or did not end normally.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    // The screenshot at 2400 ms has to fall between the two keys of the script, after the first
    // has drawn its block and before Esc sets text mode.
    std::string scripted(const std::string& keys, const std::string& name) {
        return "--headless --seed 1 --keys \"" + keys + "\" --screenshot 2400:" + name +
               ".png --log " + name + ".log --max-ms 10000";
    }
    std::string stderr_text() { return read_file(dir_ / "stderr"); }
    fs::path dir_;
};

// The demo's full component of 42 out of 63 becomes 42 * 255 / 63 = 170 in 8 bits.
constexpr std::uint32_t kBlack = VgaRenderer::rgba(0, 0, 0);
constexpr std::uint32_t kRed = VgaRenderer::rgba(170, 0, 0);    // EGA colour 4
constexpr std::uint32_t kGreen = VgaRenderer::rgba(0, 170, 0);  // EGA colour 2
constexpr std::uint32_t kBlue = VgaRenderer::rgba(0, 0, 170);   // EGA colour 1

// The block covers bytes 10-29, so pixels 80-239, in rows 300-349. An ASSERT here leaves only this
// helper; the calling test goes on.
void expect_picture(const pc::host::PngPicture& pic, std::uint32_t block) {
    ASSERT_EQ(pic.error, "");
    ASSERT_EQ(pic.width, 640);
    ASSERT_EQ(pic.height, 480);
    struct Probe {
        int x, y;
        std::uint32_t colour;
    };
    // The probes sit in pairs on both sides of an edge, such as rows 99 and 100 or columns 239 and
    // 240, so a shift by one pixel is caught.
    const Probe probes[] = {
        {0, 99, kBlack},    {0, 100, kRed},     {639, 100, kRed},  {320, 150, kRed},
        {639, 199, kRed},   {0, 200, kBlack},   {79, 300, kBlack}, {80, 300, block},
        {239, 300, block},  {240, 300, kBlack}, {160, 349, block}, {160, 350, kBlack},
        {160, 299, kBlack}, {639, 479, kBlack},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(pic.at(p.x, p.y), p.colour) << "pixel " << p.x << "," << p.y;
}

TEST_F(DemoScenario, ScriptedRunDrawsFadesReadsKeysAndExits) {
    ASSERT_EQ(run(scripted("wait:2000 a wait:500 Esc", "one")), 0) << stderr_text();
    expect_picture(pc::host::read_png((dir_ / "one.png").string()), kGreen);

    const std::string log = read_file(dir_ / "one.log");
    EXPECT_NE(log.find(" mode 12\n"), std::string::npos) << log;
    EXPECT_NE(log.find("2000.000 key down 1e\n"), std::string::npos) << log;
    // Esc comes at 2560 and not 2500 because the key step before it takes 60 ms of its own.
    EXPECT_NE(log.find("2560.000 key down 01\n"), std::string::npos) << log;
    EXPECT_NE(log.find("2400.000 screenshot one.png\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" mode 03\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" exit 0\n"), std::string::npos) << log;
    // The presence checks above are needed for these comparisons: a missing second text gives
    // npos, and any found position is less than that.
    EXPECT_LT(log.find(" mode 12\n"), log.find("2000.000 key down 1e"));
    EXPECT_LT(log.find("2560.000 key down 01"), log.find(" exit 0\n"));
    EXPECT_EQ(log.find("not restored"), std::string::npos) << log;
}

TEST_F(DemoScenario, TwoRunsWithTheSameInputsAreTheSameRun) {
    // The same file names in two directories, so that the logs can be compared whole.
    const std::string args = scripted("wait:2000 a wait:500 Esc", "run");
    ASSERT_EQ(run(args, "", "1"), 0) << stderr_text();
    ASSERT_EQ(run(args, "", "2"), 0) << stderr_text();
    const std::string log = read_file(dir_ / "1" / "run.log");
    // Two empty logs would compare equal, so one is first shown to hold a complete run; the PNG
    // gets the same check below.
    EXPECT_NE(log.find(" exit 0\n"), std::string::npos) << log;
    EXPECT_EQ(log, read_file(dir_ / "2" / "run.log"));
    const std::string png = read_file(dir_ / "1" / "run.png");
    EXPECT_FALSE(png.empty());
    EXPECT_EQ(png, read_file(dir_ / "2" / "run.png"));
}

TEST_F(DemoScenario, AnotherKeyDrawsAnotherColour) {
    ASSERT_EQ(run(scripted("wait:2000 b wait:500 Esc", "b")), 0) << stderr_text();
    expect_picture(pc::host::read_png((dir_ / "b.png").string()), kBlue);
}

// Without keys the demo stays in its first getch, so only the limit can end it, and no exit line
// is written.
TEST_F(DemoScenario, TheTimeLimitPowersOffWithStatus124) {
    ASSERT_EQ(run("--headless --seed 1 --max-ms 3000 --log limit.log"), 124) << stderr_text();
    const std::string log = read_file(dir_ / "limit.log");
    EXPECT_NE(log.find("3000.000 power off 124\n"), std::string::npos) << log;
    EXPECT_EQ(log.find(" exit "), std::string::npos) << log;
}

TEST_F(DemoScenario, BadOptionsGiveUsageAndStatus2) {
    // Steps are counted from 1, so "wait:10" is step 1 and "Bogus" step 2.
    EXPECT_EQ(run("--headless --keys \"wait:10 Bogus\""), 2);
    EXPECT_NE(stderr_text().find("bad step 2 \"Bogus\""), std::string::npos) << stderr_text();
    EXPECT_NE(stderr_text().find("Usage: demo"), std::string::npos) << stderr_text();
    EXPECT_EQ(run("--autoplay --headless"), 2);
    EXPECT_NE(stderr_text().find("no demo player"), std::string::npos) << stderr_text();
    EXPECT_EQ(run("--help"), 0);
    EXPECT_NE(read_file(dir_ / "stdout").find("--screenshot"), std::string::npos);
}

// The window front end paced to the wall clock, on SDL's display-less drivers: the
// virtual run is the same as headless, and it takes at least its virtual time.
TEST_F(DemoScenario, WindowRunIsTheSameVirtualRunPacedToTheWallClock) {
    ASSERT_EQ(run(scripted("wait:2000 a wait:500 Esc", "headless")), 0) << stderr_text();
    const std::string args =
        "--window --seed 1 --keys \"wait:2000 a wait:500 Esc\" --screenshot 2400:window.png "
        "--log window.log --max-ms 10000";
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(run(args, "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy"), 0) << stderr_text();
    const auto wall = std::chrono::steady_clock::now() - start;
    // Esc comes at 2560 virtual ms, so a run paced to the clock cannot take less than 2500 ms;
    // there is no upper bound, since a loaded machine may be slower.
    EXPECT_GE(wall, std::chrono::milliseconds(2500));
    std::string headless_log = read_file(dir_ / "headless.log");
    std::string window_log = read_file(dir_ / "window.log");
    // The screenshot lines name different files; everything else is equal.
    const auto strip = [](std::string& s, const std::string& name) {
        // The guard matters because erase at npos throws; a log without the name then simply fails
        // the comparison.
        const auto at = s.find(name);
        if (at != std::string::npos) s.erase(at, name.size());
    };
    strip(headless_log, "headless.png");
    strip(window_log, "window.png");
    EXPECT_EQ(headless_log, window_log);
    EXPECT_EQ(read_file(dir_ / "headless.png"), read_file(dir_ / "window.png"));
}

// SDL and Xlib are loaded when a window opens; a headless run starts without them.
TEST_F(DemoScenario, OnlyAWindowLoadsSdlAndXlib) {
    // LD_DEBUG=files makes the dynamic loader report the libraries it loads on stderr. The status
    // is 124 because no key ever comes.
    ASSERT_EQ(run("--headless --seed 1 --max-ms 100", "LD_DEBUG=files"), 124) << stderr_text();
    EXPECT_EQ(stderr_text().find("libSDL2"), std::string::npos);
    EXPECT_EQ(stderr_text().find("libX11"), std::string::npos);
    ASSERT_EQ(run("--window --seed 1 --max-ms 100",
                  "LD_DEBUG=files SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy"),
              124)
        << stderr_text();
    EXPECT_NE(stderr_text().find("libSDL2"), std::string::npos);
}

TEST_F(DemoScenario, NoDisplayMeansAClearMessageAndStatus1) {
    // Forcing the x11 driver with an empty DISPLAY makes opening the window fail even on a desktop
    // machine.
    EXPECT_EQ(run("--window --max-ms 100", "DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=x11"), 1);
    EXPECT_NE(stderr_text().find("--headless"), std::string::npos) << stderr_text();
}

}  // namespace
