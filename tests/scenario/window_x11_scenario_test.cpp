// The window front end on a real X server (Xvfb with a small window manager, evilwm), as
// a person meets it: key presses sent as real X events (xdotool, through XTEST) reach the
// program, a window closed from outside ends it with status 0 and no X error, the message
// box of a program that cannot start ends on SIGTERM and after --max-ms, Alt+Enter from a
// full-screen start gives the largest whole-number window, a resized window shows the
// picture sharply scaled to fill it (read back from the X server), and without any display
// the window refuses to run unseen. Skipped, saying why, where Xvfb cannot run.
// clang-format off
#include <gtest/gtest.h>  // before Xlib, whose macro None clashes with it
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "host/core/png_writer.h"
#include "tests/support/scratch_dir.h"

extern char** environ;

namespace {

// PC_PRESENTER for the programs started while it lives. With SDL's renderer the program
// loads Mesa's OpenGL driver, which keeps a few small blocks to the end and is unloaded
// before the sanitizer build's leak check, so their report names no module a suppression
// could match: a program drawing through the renderer is run without the leak check (the
// surface runs keep it for the project's own code).
class ScopedPresenter {
  public:
    explicit ScopedPresenter(const std::string& presenter) {
        ::setenv("PC_PRESENTER", presenter.c_str(), 1);
        if (const char* asan = std::getenv("ASAN_OPTIONS")) saved_asan_ = asan;
        if (presenter == "renderer") {
            const std::string options =
                saved_asan_ ? *saved_asan_ + ":detect_leaks=0" : "detect_leaks=0";
            ::setenv("ASAN_OPTIONS", options.c_str(), 1);
        }
    }
    ~ScopedPresenter() {
        ::unsetenv("PC_PRESENTER");
        if (saved_asan_)
            ::setenv("ASAN_OPTIONS", saved_asan_->c_str(), 1);
        else
            ::unsetenv("ASAN_OPTIONS");
    }
    ScopedPresenter(const ScopedPresenter&) = delete;
    ScopedPresenter& operator=(const ScopedPresenter&) = delete;

  private:
    std::optional<std::string> saved_asan_;
};

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string read_file(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

bool on_path(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Starts a program with its output to `out` (or /dev/null); returns its process id.
pid_t spawn(const std::vector<std::string>& args, const fs::path& out = "/dev/null",
            const fs::path& cwd = ".") {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(cwd.c_str()) != 0) ::_exit(127);
        if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(out.c_str(), "a", stderr))
            ::_exit(127);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// Waits up to `limit` for `pid` to end; its exit status, or -1 (still running: killed).
int wait_for(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(20ms);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

// Output of a shell command.
std::string output_of(const std::string& cmd) {
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        ::pclose(p);
    }
    return out;
}

class WindowOnX11 : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = pc::testing::fresh_scratch_dir("pc-x11");
        for (const char* tool : {"Xvfb", "evilwm", "xdotool", "xwininfo"})
            if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed: no X11 scenario";
        // Xvfb picks a free display itself and writes its number to the pipe. Without
        // -noreset the server starts afresh whenever its last client leaves, and refuses
        // connections meanwhile: on a loaded machine the program's own connection could
        // come just after the probe below (or the program's renderer child) left and find
        // no server, and SDL would fall back to a driver that shows nothing.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        xvfb_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen(),
                       "-nolisten", "tcp", "-noreset"});
        ::close(fds[1]);
        pollfd ready{fds[0], POLLIN, 0};
        char number[16] = {};
        const bool told = ::poll(&ready, 1, 10000) == 1 && ::read(fds[0], number, 15) > 0;
        ::close(fds[0]);
        if (!told) GTEST_SKIP() << "Xvfb cannot run here: no X11 scenario";
        std::string n(number);
        if (const auto end = n.find('\n'); end != std::string::npos) n.resize(end);
        display_ = ":";
        display_ += n;
        ::setenv("DISPLAY", display_.c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        bool up = false;
        for (int i = 0; i < 100 && !up; ++i) {
            up = std::system("xdotool getdisplaygeometry >/dev/null 2>&1") == 0;
            if (!up) std::this_thread::sleep_for(50ms);
        }
        if (!up) GTEST_SKIP() << "Xvfb cannot run here: no X11 scenario";
        // evilwm's default font ("variable") needs fonts that a bare X install may lack;
        // without a font it exits at once and leaves no window manager. "fixed" is always
        // there.
        wm_ = spawn({"evilwm", "-fn", "fixed"});
        std::this_thread::sleep_for(300ms);
    }
    // The X server's screen: width x height x depth.
    virtual std::string screen() const { return "1024x768x24"; }
    void TearDown() override {
        for (pid_t p : {wm_, xvfb_})
            if (p > 0) {
                ::kill(p, SIGTERM);
                wait_for(p, 5000ms);
            }
        ::unsetenv("DISPLAY");
        fs::remove_all(dir_);
    }
    // The id of the window titled exactly `title`, waiting up to 10 s for it.
    std::string window(const std::string& title) {
        for (int i = 0; i < 200; ++i) {
            const std::string id = output_of("xdotool search --name '^" + title + "$' 2>/dev/null");
            if (!id.empty()) return id.substr(0, id.find('\n'));
            std::this_thread::sleep_for(50ms);
        }
        return {};
    }
    // True when a window titled exactly `title` exists (xwininfo lists the message box,
    // which xdotool's search does not find).
    bool titled_window(const std::string& title) {
        return output_of("xwininfo -root -tree 2>/dev/null").find('"' + title + '"') !=
               std::string::npos;
    }
    bool wait_for_titled_window(const std::string& title) {
        for (int i = 0; i < 200; ++i) {
            if (titled_window(title)) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    int xdotool(const std::string& args) {
        return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str());
    }
    struct Geometry {
        int x = -1, y = -1, w = 0, h = 0;
    };
    // Where window `id`'s client area is on the screen, as xwininfo tells.
    Geometry geometry(const std::string& id) {
        const std::string info = output_of("xwininfo -id " + id + " 2>/dev/null");
        const auto number = [&](const std::string& label) {
            const auto at = info.find(label);
            return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + label.size());
        };
        return {number("Absolute upper-left X:"), number("Absolute upper-left Y:"),
                number("Width:"), number("Height:")};
    }
    // Waits up to 5 s for window `id`'s client area to be w x h; its geometry then.
    Geometry wait_for_size(const std::string& id, int w, int h) {
        Geometry g;
        for (int i = 0; i < 100; ++i) {
            g = geometry(id);
            if (g.w == w && g.h == h) break;
            std::this_thread::sleep_for(50ms);
        }
        return g;
    }
    fs::path dir_;
    std::string display_;
    pid_t xvfb_ = -1, wm_ = -1;
};

TEST_F(WindowOnX11, RealKeyEventsReachTheProgram) {
    const pid_t demo =
        spawn({DEMO_PROGRAM, "--window", "--scale", "1", "--log", "keys.log", "--max-ms", "60000"},
              dir_ / "out.txt", dir_);
    const std::string id = window("demo");
    ASSERT_FALSE(id.empty()) << read_file(dir_ / "out.txt");
    std::this_thread::sleep_for(1500ms);  // past the fade-in, waiting for a key
    EXPECT_EQ(xdotool("windowfocus --sync " + id + " key a"), 0);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(xdotool("key Escape"), 0);
    EXPECT_EQ(wait_for(demo, 10000ms), 0) << read_file(dir_ / "out.txt");
    const std::string log = read_file(dir_ / "keys.log");
    EXPECT_NE(log.find("key down 1e"), std::string::npos) << log;
    EXPECT_NE(log.find("key down 01"), std::string::npos) << log;
    EXPECT_NE(log.find("exit 0"), std::string::npos) << log;
}

// With SDL's renderer too (here Mesa's OpenGL): SDL replaces the window by one made for
// OpenGL, which is no close of the window.
TEST_F(WindowOnX11, AWindowDestroyedFromOutsideEndsTheProgramWithStatus0) {
    for (const char* presenter : {"surface", "renderer"}) {
        SCOPED_TRACE(presenter);
        const pid_t demo = [&] {
            const ScopedPresenter scoped(presenter);
            return spawn({DEMO_PROGRAM, "--window", "--log", "close.log"}, dir_ / "out.txt", dir_);
        }();
        ASSERT_FALSE(window("demo").empty()) << read_file(dir_ / "out.txt");
        std::this_thread::sleep_for(1000ms);
        int status = 0;
        ASSERT_EQ(::waitpid(demo, &status, WNOHANG), 0) << "ended before its window was closed:\n"
                                                        << read_file(dir_ / "close.log");
        const std::string id = window("demo");
        EXPECT_EQ(xdotool("windowclose " + id), 0);
        EXPECT_EQ(wait_for(demo, 10000ms), 0) << read_file(dir_ / "out.txt");
        EXPECT_EQ(read_file(dir_ / "out.txt").find("X Error"), std::string::npos)
            << read_file(dir_ / "out.txt");
        EXPECT_NE(read_file(dir_ / "close.log").find("power off 0"), std::string::npos);
    }
}

// shooter alone, without its data files: it cannot start and shows its message box.
TEST_F(WindowOnX11, TheCannotStartBoxEndsOnSigtermAndAtTheTimeLimit) {
    fs::copy_file(fs::path(PC_RUN_DIR) / "shooter", dir_ / "shooter");
    for (const bool by_signal : {true, false}) {
        SCOPED_TRACE(by_signal ? "SIGTERM" : "--max-ms");
        std::vector<std::string> args = {(dir_ / "shooter").string(), "--window"};
        if (!by_signal) args.insert(args.end(), {"--max-ms", "3000"});
        const pid_t shooter = spawn(args, dir_ / "out.txt", dir_);
        ASSERT_TRUE(wait_for_titled_window("shooter: cannot start")) << read_file(dir_ / "out.txt");
        if (by_signal) ::kill(shooter, SIGTERM);
        EXPECT_EQ(wait_for(shooter, 10000ms), 1) << read_file(dir_ / "out.txt");
        std::this_thread::sleep_for(300ms);
        EXPECT_FALSE(titled_window("shooter: cannot start")) << "the box outlived the program";
    }
}

// A screen of 1280x1024, on which 1280x960 fits.
class WindowOnX11Screen1280 : public WindowOnX11 {
  protected:
    std::string screen() const override { return "1280x1024x24"; }
};

TEST_F(WindowOnX11Screen1280, AltEnterFromAFullScreenStartGivesTheLargestWholeWindow) {
    struct Case {
        std::vector<std::string> options;
        int w, h;  // the window after Alt+Enter
    };
    const Case cases[] = {
        {{}, 1280, 960}, {{"--scale", "1"}, 640, 480},  // an explicit --scale keeps its size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.empty() ? "no --scale" : "--scale 1");
        std::vector<std::string> args = {DEMO_PROGRAM, "--max-ms", "60000"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const pid_t demo = spawn(args, dir_ / "out.txt", dir_);
        const std::string id = window("demo");
        ASSERT_FALSE(id.empty()) << read_file(dir_ / "out.txt");
        Geometry g = wait_for_size(id, 1280, 1024);
        EXPECT_EQ(g.w, 1280) << "not full screen";
        EXPECT_EQ(xdotool("windowfocus --sync " + id + " key alt+Return"), 0);
        g = wait_for_size(id, c.w, c.h);
        EXPECT_EQ(g.w, c.w);
        EXPECT_EQ(g.h, c.h);
        // On the screen, whole.
        EXPECT_GE(g.x, 0);
        EXPECT_GE(g.y, 0);
        EXPECT_LE(g.x + g.w, 1280);
        EXPECT_LE(g.y + g.h, 1024);
        // And back to full screen.
        EXPECT_EQ(xdotool("windowfocus --sync " + id + " key alt+Return"), 0);
        EXPECT_EQ(wait_for_size(id, 1280, 1024).h, 1024);
        ::kill(demo, SIGTERM);
        EXPECT_EQ(wait_for(demo, 10000ms), 0) << read_file(dir_ / "out.txt");
    }
}

// The pixels of window `id` (w x h) as the X server has them, each R, G, B, A in memory.
std::vector<std::uint32_t> window_pixels(const std::string& display, const std::string& id, int w,
                                         int h) {
    std::vector<std::uint32_t> out;
    Display* x = XOpenDisplay(display.c_str());
    if (!x) return out;
    const auto window = static_cast<Window>(std::stoul(id));
    if (XImage* image = XGetImage(x, window, 0, 0, static_cast<unsigned>(w),
                                  static_cast<unsigned>(h), AllPlanes, ZPixmap)) {
        const auto channel = [](unsigned long pixel, unsigned long mask) {
            int shift = 0;
            while (mask && !(mask & 1)) {
                mask >>= 1;
                ++shift;
            }
            return static_cast<std::uint32_t>((pixel >> shift) & 0xFF);
        };
        for (int y = 0; y < h; ++y)
            for (int col = 0; col < w; ++col) {
                const unsigned long p = XGetPixel(image, col, y);
                out.push_back(channel(p, image->red_mask) | channel(p, image->green_mask) << 8 |
                              channel(p, image->blue_mask) << 16 | 0xFF000000u);
            }
        XDestroyImage(image);
    }
    XCloseDisplay(x);
    return out;
}

// The demo in a window resized to 1255x700 after its first key ('a': the green block),
// drawn by `presenter` with `options` besides: the window's pixels, kept as
// PC_WINDOW_SHOT_DIR/NAME.png when that is set.
class WindowResizedDemo : public WindowOnX11Screen1280 {
  protected:
    std::vector<std::uint32_t> shot(const std::string& presenter,
                                    const std::vector<std::string>& options,
                                    const std::string& name) {
        std::vector<std::string> args = {DEMO_PROGRAM, "--window", "--scale",
                                         "1",          "--max-ms", "60000"};
        args.insert(args.end(), options.begin(), options.end());
        const pid_t demo = [&] {
            const ScopedPresenter scoped(presenter);
            return spawn(args, dir_ / "out.txt", dir_);
        }();
        std::vector<std::uint32_t> pixels;
        if (window("demo").empty()) {
            ADD_FAILURE() << "no window: " << read_file(dir_ / "out.txt");
            wait_for(demo, 0ms);
            return pixels;
        }
        // SDL makes the window anew for an OpenGL renderer: the one that stays.
        std::this_thread::sleep_for(1000ms);
        const std::string id = window("demo");
        // All of it on the screen, for the X server to hand its pixels back.
        EXPECT_EQ(xdotool("windowmove --sync " + id + " 8 8 windowsize --sync " + id + " 1255 700"),
                  0);
        EXPECT_EQ(wait_for_size(id, 1255, 700).w, 1255);
        std::this_thread::sleep_for(500ms);  // past the fade-in, waiting for a key
        EXPECT_EQ(xdotool("windowfocus --sync " + id + " key a"), 0);
        std::this_thread::sleep_for(500ms);
        pixels = window_pixels(display_, id, 1255, 700);
        if (const char* keep = std::getenv("PC_WINDOW_SHOT_DIR"); keep && !pixels.empty())
            pc::host::write_png(std::string(keep) + "/" + name + ".png", pixels, 1255, 700);
        EXPECT_EQ(xdotool("key Escape"), 0);
        EXPECT_EQ(wait_for(demo, 10000ms), 0) << read_file(dir_ / "out.txt");
        return pixels;
    }
    static constexpr std::uint32_t kBlack = 0xFF000000u, kRed = 0xFF0000AAu, kGreen = 0xFF00AA00u;
    // Along row (across) or column `at` of `shot`: the first and last pixel of `colour`, and
    // how many are neither that nor black.
    static std::tuple<int, int, int> run_of(const std::vector<std::uint32_t>& shot, bool across,
                                            int at, std::uint32_t colour) {
        int first = -1, last = -1, mixed = 0;
        for (int i = 0; i < (across ? 1255 : 700); ++i) {
            const std::uint32_t p = shot[across ? static_cast<std::size_t>(at) * 1255 + i
                                                : static_cast<std::size_t>(i) * 1255 + at];
            if (p == colour) {
                if (first < 0) first = i;
                last = i;
            } else if (p != kBlack) {
                ++mixed;
            }
        }
        return {first, last, mixed};
    }
};

// Where scale 1 would leave 65 % of the window empty, the picture fills it: 933x700 from
// column 161, with crisp edges (a picture edge falls within one pixel of the window, never
// smeared over several) and flat areas flat. With the window's surface and with SDL's
// renderer (here Mesa's, on the CPU).
TEST_F(WindowResizedDemo, ThePictureIsSharplyScaledToFit) {
    for (const char* presenter : {"surface", "renderer"}) {
        SCOPED_TRACE(presenter);
        const std::vector<std::uint32_t> pixels =
            shot(presenter, {}, std::string("sharp-") + presenter);
        ASSERT_EQ(pixels.size(), 1255u * 700u);
        // Frame row 150 is red across: the box's columns 161 .. 1093 exactly, all alike.
        const int red_row = 150 * 700 / 480;
        const auto [left, right, mixed] = run_of(pixels, true, red_row, kRed);
        EXPECT_EQ(left, 161);
        EXPECT_EQ(right, 1093);
        EXPECT_EQ(mixed, 0) << "a seam or a smear in a flat row";
        // Down a column: black, the red band (frame rows 100 .. 199), black, at most one
        // pixel of a mix at each edge. Frame row 100 covers window rows 145.8 .. 147.3.
        const auto [top, bottom, mixed_down] = run_of(pixels, false, 627, kRed);
        EXPECT_EQ(top, 146);
        EXPECT_EQ(bottom, 290);
        EXPECT_LE(mixed_down, 2);
        // Across the green block (frame columns 80 .. 239 of rows 300 .. 349).
        const auto [g_left, g_right, g_mixed] = run_of(pixels, true, 325 * 700 / 480, kGreen);
        EXPECT_NEAR(g_left, 161 + 80 * 933 / 640, 1);
        EXPECT_NEAR(g_right, 161 + 240 * 933 / 640 - 1, 1);
        EXPECT_LE(g_mixed, 2);
    }
}

// --scaling integer keeps the whole number: 640x480 from (307, 110), nothing mixed.
TEST_F(WindowResizedDemo, IntegerScalingKeepsTheWholeNumber) {
    const std::vector<std::uint32_t> pixels = shot("surface", {"--scaling", "integer"}, "integer");
    ASSERT_EQ(pixels.size(), 1255u * 700u);
    EXPECT_EQ(run_of(pixels, true, 110 + 150, kRed), std::tuple(307, 946, 0));
    EXPECT_EQ(run_of(pixels, false, 627, kRed), std::tuple(110 + 100, 110 + 199, 0));
    EXPECT_EQ(run_of(pixels, true, 110 + 325, kGreen), std::tuple(307 + 80, 307 + 239, 0));
}

TEST(WindowWithoutDisplay, RefusesToRunUnseen) {
    const fs::path out = fs::temp_directory_path() / ("pc-nodisplay-" + std::to_string(::getpid()));
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" +
                            std::string(DEMO_PROGRAM) + "' --window --max-ms 2000 >'" +
                            out.string() + "' 2>&1";
    const int raw = std::system(cmd.c_str());
    const std::string said = read_file(out);
    fs::remove(out);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1) << said;
    EXPECT_NE(said.find("demo: cannot open a window ("), std::string::npos) << said;
    EXPECT_NE(said.find("run with --headless to play without a display"), std::string::npos)
        << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line only:\n" << said;
}

}  // namespace
