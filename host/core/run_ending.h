// The end of a run, the same for every front end: the front end's own end (a recording cut
// short fails the run), the exit report in the log and, with --strict, what the program
// left behind, and the log file written out.
#pragma once

#include <functional>
#include <string>

#include "host/core/front_end.h"
#include "host/core/options.h"
#include "platform/machine.h"

namespace pc::host {

// Prints one line about what went wrong (the front end adds the program's name).
using ErrorLine = std::function<void(const std::string&)>;

// `status` is what the program (or its power-off) gave, `ended_by_itself` whether the
// program returned on its own; returns the run's exit status.
int end_run(Machine& m, FrontEnd& front, const Options& options, int status, bool ended_by_itself,
            const ErrorLine& error);

}  // namespace pc::host
