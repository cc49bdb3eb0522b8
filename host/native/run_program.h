// The entry that each native program's main() calls: the run sequence (run_sequence.h)
// with the window front end, or the headless one with --headless, and the screenshots of
// --screenshot (docs/host.md).
#pragma once

#include "host/core/exit_status.h"
#include "host/core/program_info.h"

namespace pc::host {

int run_program(int argc, char** argv, const ProgramInfo& program);

}  // namespace pc::host
