// The emulated PC an art preview draws on: the run directory (with the data files) as its
// current directory, no sound, video mode 0x12 set, and the machine that program code
// reaches while it lives.
#pragma once

#include <filesystem>

#include "platform/machine.h"

namespace preview {

class PreviewMachine {
  public:
    explicit PreviewMachine(const std::filesystem::path& run_dir);
    PreviewMachine(const PreviewMachine&) = delete;
    PreviewMachine& operator=(const PreviewMachine&) = delete;

    pc::Vga& vga() { return machine_.vga(); }

  private:
    pc::Machine machine_;
    pc::MachineScope scope_;
};

}  // namespace preview
