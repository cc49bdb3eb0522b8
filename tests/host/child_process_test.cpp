// Work in a child process that always ends: when it finishes, when the parent is asked to
// stop (SIGINT, SIGTERM), and when the time limit has passed; the child's own children
// (as SDL's message box starts one) end with it.
#include "host/window/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace pc::host {
namespace {

using namespace std::chrono_literals;
using End = ChildResult::End;

// Running or sleeping: not gone and not a zombie left for a parent that never reaps.
bool alive(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const auto paren = line.rfind(')');
    return paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] != 'Z';
}

// The work starts a grandchild that waits for ever and reports its process id.
void start_sleeper_and_wait(int fd) {
    const pid_t grandchild = ::fork();
    if (grandchild == 0) {
        for (;;) ::pause();
    }
    const std::string id = std::to_string(grandchild);
    if (::write(fd, id.data(), id.size()) < 0) ::_exit(2);
    for (;;) ::pause();
}

TEST(ChildProcess, FinishedWorkGivesItsAnswer) {
    const ChildResult r = run_in_child(
        [](int fd) {
            if (::write(fd, "y", 1) != 1) ::_exit(2);
        },
        std::nullopt);
    EXPECT_EQ(r.end, End::finished);
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.output, "y");
}

TEST(ChildProcess, TheTimeLimitEndsTheChildAndWhatItStarted) {
    const ChildResult r = run_in_child(&start_sleeper_and_wait, 300ms);
    EXPECT_EQ(r.end, End::time_limit);
    ASSERT_FALSE(r.output.empty());
    const pid_t grandchild = std::stoi(r.output);
    // Reaped by init once its group was killed; give the kernel a moment.
    for (int i = 0; i < 100 && alive(grandchild); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(alive(grandchild));
}

TEST(ChildProcess, SigtermOrSigintToTheParentEndsTheChild) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(::strsignal(sig));
        const pid_t parent = ::getpid();
        std::thread stopper([&] {
            // The signal is sent to the process, as from outside; this thread does not
            // take it itself.
            sigset_t own;
            sigemptyset(&own);
            sigaddset(&own, sig);
            ::pthread_sigmask(SIG_BLOCK, &own, nullptr);
            std::this_thread::sleep_for(200ms);
            ::kill(parent, sig);
        });
        const ChildResult r = run_in_child(&start_sleeper_and_wait, std::nullopt);
        stopper.join();
        EXPECT_EQ(r.end, End::signal);
        ASSERT_FALSE(r.output.empty());
        const pid_t grandchild = std::stoi(r.output);
        for (int i = 0; i < 100 && alive(grandchild); ++i) std::this_thread::sleep_for(10ms);
        EXPECT_FALSE(alive(grandchild));
    }
}

}  // namespace
}  // namespace pc::host
