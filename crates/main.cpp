/*
 * Hands both crates callbacks to the host's run_program, whose result is the exit status.
 */
#include "crates/demo_player.h"
#include "crates/frame.h"
#include "host/native/run_program.h"

int main(int argc, char** argv) {
    return pc::host::run_program(
        argc, argv,
        pc::host::ProgramInfo{"crates", &crates::dos_main, &crates::autoplay_frame, "PLAMOTY"});
}
