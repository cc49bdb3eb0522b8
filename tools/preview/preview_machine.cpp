/*
 * Creates the emulated machine with sound off, enters its scope and then sets the video mode.
 */
#include "tools/preview/preview_machine.h"

#include "platform/pc.h"

namespace preview {

namespace {

pc::MachineConfig preview_config(const std::filesystem::path& run_dir) {
    pc::MachineConfig config;
    config.current_dir = run_dir.string();
    config.audio = false;
    return config;
}

}  // namespace

PreviewMachine::PreviewMachine(const std::filesystem::path& run_dir)
    : machine_(preview_config(run_dir)), scope_(machine_) {
    // The call names no machine, so it comes after scope_ has been constructed.
    pc::bios_set_mode(0x12);
}

}  // namespace preview
