// Work done in a child process that the parent can always end: the child gets a process
// group of its own (whatever it starts in turn belongs to it), and the parent waits until
// the child has finished, until SIGINT or SIGTERM reaches the parent, or until a time limit
// has passed; in the last two cases the whole group is ended. The window uses it for its
// message box (SDL's runs its own event loop, which neither signals nor a time limit
// would end) and to try SDL's renderer where no trace of it may stay behind.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace pc::host {

struct ChildResult {
    enum class End { finished, signal, time_limit, not_started };
    End end = End::not_started;
    int exit_status = -1;  // when finished normally
    std::string output;    // what the work wrote to its file descriptor
};

// Runs `work(fd)` in a child process (it may write a short answer to `fd`) and waits as
// above. `limit` nullopt: no time limit. The child leaves through _exit(0) after `work`,
// running none of the parent's exit handlers.
ChildResult run_in_child(const std::function<void(int fd)>& work,
                         std::optional<std::chrono::steady_clock::duration> limit);

}  // namespace pc::host
