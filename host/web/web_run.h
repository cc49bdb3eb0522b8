// The entry that each program's main() of the web build calls, in place of run_program:
// the run sequence (host/core/run_sequence.h) with the page's front end (web_front_end.h),
// or under node, with --headless, the headless one, whose virtual time runs as fast as it
// can. The page learns how the program ended and what went wrong (page_ended); stderr
// gets it too.
#pragma once

#include "host/core/program_info.h"

namespace pc::host::web {

int run_web_program(int argc, char** argv, const ProgramInfo& program);

}  // namespace pc::host::web
