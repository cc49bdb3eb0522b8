/*
 * Hands the game's main function and demo-player callback to the host runner, returning its
 * result.
 */
#include "host/native/run_program.h"
#include "hurdles/demo_player.h"
#include "hurdles/frame.h"

int main(int argc, char** argv) {
    return pc::host::run_program(
        argc, argv,
        pc::host::ProgramInfo{"hurdles", &hurdles::dos_main, &hurdles::autoplay_frame, "HOPLA"});
}
