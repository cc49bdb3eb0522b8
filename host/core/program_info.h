// What a program hands to its entry (host/native/run_program.h, host/web/web_run.h): its
// name, its DOS-level main, its demo player and its title.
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

}  // namespace pc::host
