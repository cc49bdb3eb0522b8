// The entry that each program's main() calls: parses the platform options (options.h),
// builds the emulated PC and its front end (window or headless), runs the program's
// DOS-level main with its own path as the only argument, and turns how it ended into the
// exit status (docs/host.md).
#pragma once

#include "platform/time.h"

namespace pc {
class Machine;
}

namespace pc::host {

struct ProgramInfo {
    const char* name;                        // "shooter"
    int (*dos_main)(int argc, char** argv);  // the program's DOS-level main; argv[0] = program path
    // Optional demo player: called at every frame when --autoplay is given (may press keys
    // through machine.keyboard()); nullptr = the program has none.
    void (*autoplay_frame)(pc::Machine& m, pc::Time now) = nullptr;
    // The program's own title, the window's title ("MIGOTKI"); nullptr = its name.
    const char* title = nullptr;
};

// Exit statuses besides the program's own.
inline constexpr int kExitHostError = 1;  // data files missing, no window, unwritable file
inline constexpr int kExitBadOptions = 2;
inline constexpr int kExitStrict = 3;       // --strict: the program left the machine unclean
inline constexpr int kExitInternal = 70;    // the emulated PC stopped on an internal error
inline constexpr int kExitTimeLimit = 124;  // --max-ms reached

int run_program(int argc, char** argv, const ProgramInfo& program);

}  // namespace pc::host
