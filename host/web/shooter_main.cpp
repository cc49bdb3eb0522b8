/*
 * Starts the web run with the shooter program's entry point and demo player.
 */
#include "host/web/web_run.h"
#include "shooter/demo_player.h"
#include "shooter/frame.h"

int main(int argc, char** argv) {
    return pc::host::web::run_web_program(
        argc, argv, pc::host::ProgramInfo{"shooter", &shooter::dos_main, &shooter::autoplay_frame});
}
