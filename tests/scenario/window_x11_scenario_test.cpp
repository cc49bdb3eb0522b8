// The window front end on a real X server (Xvfb with a small window manager, evilwm), as
// a person meets it: key presses sent as real X events (xdotool, through XTEST) reach the
// program, a window closed from outside ends it with status 0 and no X error, the message
// box of a program that cannot start ends on SIGTERM and after --max-ms, and without any
// display the window refuses to run unseen. Skipped, saying why, where Xvfb cannot run.
#include <gtest/gtest.h>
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
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scratch_dir.h"

extern char** environ;

namespace {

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
        xvfb_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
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

TEST_F(WindowOnX11, AWindowDestroyedFromOutsideEndsTheProgramWithStatus0) {
    const pid_t demo =
        spawn({DEMO_PROGRAM, "--window", "--log", "close.log"}, dir_ / "out.txt", dir_);
    const std::string id = window("demo");
    ASSERT_FALSE(id.empty()) << read_file(dir_ / "out.txt");
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(xdotool("windowclose " + id), 0);
    EXPECT_EQ(wait_for(demo, 10000ms), 0) << read_file(dir_ / "out.txt");
    EXPECT_EQ(read_file(dir_ / "out.txt").find("X Error"), std::string::npos)
        << read_file(dir_ / "out.txt");
    EXPECT_NE(read_file(dir_ / "close.log").find("power off 0"), std::string::npos);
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
