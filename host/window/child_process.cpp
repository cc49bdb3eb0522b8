/*
 * Forks a child to run the given work and collects its answer through a pipe. The parent blocks
 * SIGINT, SIGTERM and SIGCHLD before the fork, so that they stay pending until wait_child() takes
 * them one at a time, and puts the old mask back on the way out. Whatever ended the wait, the
 * child is reaped and its group killed before the pipe is read.
 */
#include "host/window/child_process.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace pc::host {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kGrace = std::chrono::seconds(1);  // after SIGTERM, before SIGKILL

// Splits into whole seconds and the rest: 1.5 s becomes {1, 500000000}.
timespec to_timespec(Clock::duration d) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
    return {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

// Waits for `pid` to end, at most until `deadline` (Clock::time_point::max(): for ever);
// true when it ended. Returns the signal that stopped the wait in `stop` (0 for none).
bool wait_child(pid_t pid, const sigset_t& signals, Clock::time_point deadline, int& status,
                int& stop) {
    stop = 0;
    for (;;) {
        // Asked before each sleep: a child that ended earlier is found here, and one that ends
        // just after leaves SIGCHLD pending, which cuts the sleep short. ECHILD means there is no
        // child left to wait for.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno == ECHILD)) return true;
        siginfo_t info;
        int sig;
        if (deadline != Clock::time_point::max()) {
            const auto left = deadline - Clock::now();
            // `stop` is still 0 here, which run_in_child() takes as the time limit.
            if (left <= Clock::duration::zero()) return false;
            const timespec t = to_timespec(left);
            sig = ::sigtimedwait(&signals, &info, &t);
        } else {
            sig = ::sigwaitinfo(&signals, &info);
        }
        // These are consumed by the wait and not delivered later, so the caller learns of them
        // through the result. SIGCHLD, a timeout or an interrupted wait goes round again.
        if (sig == SIGINT || sig == SIGTERM) {
            stop = sig;
            return false;
        }
    }
}

std::string read_all(int fd) {
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    return out;
}

}  // namespace

ChildResult run_in_child(const std::function<void(int fd)>& work,
                         std::optional<Clock::duration> limit) {
    ChildResult result;
    sigset_t signals, old;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGCHLD);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return result;
    ::pthread_sigmask(SIG_BLOCK, &signals, &old);
    // The limit counts from before the fork.
    const Clock::time_point deadline = limit ? Clock::now() + *limit : Clock::time_point::max();

    const pid_t pid = ::fork();
    // The child inherits the blocked signals and the parent's handlers; both are undone before the
    // work, or the parent's SIGTERM would not end it.
    if (pid == 0) {
        ::setpgid(0, 0);
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGTERM, SIG_DFL);
        ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
        ::close(fds[0]);
        work(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
        return result;
    }
    ::setpgid(pid, pid);  // also here, so that the group exists whichever runs first

    int status = 0, stop = 0;
    if (wait_child(pid, signals, deadline, status, stop)) {
        result.end = ChildResult::End::finished;
        // A child killed by a signal counts as finished too, but exit_status stays -1.
        if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
    } else {
        result.end = stop ? ChildResult::End::signal : ChildResult::End::time_limit;
        ::kill(-pid, SIGTERM);
        int ignored;
        // Another SIGINT or SIGTERM during the grace period ends it early and goes straight to
        // SIGKILL.
        if (!wait_child(pid, signals, Clock::now() + kGrace, status, ignored)) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
    }
    // The group's other members (a process the work started) end with it.
    ::kill(-pid, SIGKILL);
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    // Non-blocking, so a process that left the group with the pipe still open cannot hold the
    // parent here. As reading starts only now, the answer has to fit in the pipe's buffer.
    result.output = read_all(fds[0]);
    ::close(fds[0]);
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return result;
}

}  // namespace pc::host
