/*
 * Hands shooter's main routine and its per-frame demo player to the host runner.
 */
#include "host/native/run_program.h"
#include "shooter/demo_player.h"
#include "shooter/frame.h"

int main(int argc, char** argv) {
    return pc::host::run_program(
        argc, argv,
        pc::host::ProgramInfo{"shooter", &shooter::dos_main, &shooter::autoplay_frame, "MIGOTKI"});
}
