// The entry that each program's main() of the web build calls, in place of run_program:
// parses the same platform options (the page turns its URL parameters into them), builds
// the emulated PC and runs the program's DOS-level main with its own path as the only
// argument. In a page the front end is the page's (web_front_end.h); with --headless, as
// under node, it is the headless one and virtual time runs as fast as it can. How the
// program ended goes to the page (page_ended) as well as to stderr.
#pragma once

#include "host/native/run_program.h"

namespace pc::host::web {

int run_web_program(int argc, char** argv, const ProgramInfo& program);

}  // namespace pc::host::web
