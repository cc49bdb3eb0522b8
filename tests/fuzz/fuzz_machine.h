// The emulated PC of one fuzz iteration: a machine built afresh over a scratch directory
// that lives as long as the process, the files a loader reads written into it, and the
// problem list a loader fills in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/data_file_error.h"
#include "platform/machine.h"

namespace pc::fuzz {

// The emulated current directory: made on first use, removed when the process ends.
const std::filesystem::path& scratch_dir();

// Writes `bytes` as `name` in the scratch directory, replacing any earlier file.
void write_file(const std::string& name, std::span<const std::uint8_t> bytes);
void remove_file(const std::string& name);

// The configuration of every iteration: the scratch directory as current directory, a
// fixed time of day, sound output without resampling.
MachineConfig scratch_config();

// A machine of `config`, reachable by program code through pc::machine() while it lives.
class FreshMachine {
  public:
    explicit FreshMachine(const MachineConfig& config = scratch_config());
    FreshMachine(const FreshMachine&) = delete;
    FreshMachine& operator=(const FreshMachine&) = delete;
    Machine& operator*() { return machine_; }
    Machine* operator->() { return &machine_; }

  private:
    Machine machine_;
    MachineScope scope_;
};

// The lines that `problems` holds (DataProblems shows them only through its error).
std::vector<std::string> problem_lines(const DataProblems& problems);

}  // namespace pc::fuzz
