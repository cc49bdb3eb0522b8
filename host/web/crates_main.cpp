/*
 * Starts the web run with the crates program's entry point and demo player.
 */
#include "crates/demo_player.h"
#include "crates/frame.h"
#include "host/web/web_run.h"

int main(int argc, char** argv) {
    return pc::host::web::run_web_program(
        argc, argv, pc::host::ProgramInfo{"crates", &crates::dos_main, &crates::autoplay_frame});
}
