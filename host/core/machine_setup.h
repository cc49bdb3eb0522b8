// From the options to the emulated PC: the machine's configuration, and what the host
// needs to put the machine back as it was at power-on when a program cannot start.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "host/core/options.h"
#include "platform/machine_config.h"

namespace pc {
class Machine;
}

namespace pc::host {

// `host_unix_seconds` is the host's clock, used when --seed does not fix the time of day.
MachineConfig machine_config(const Options& options, std::int64_t host_unix_seconds,
                             const std::string& current_dir);

// The interrupt vector table as the BIOS left it at power-on.
class PowerOnVectors {
  public:
    // Call right after the machine is built, before any program code runs.
    explicit PowerOnVectors(Machine& m);
    // Puts every vector back (whatever handler the program left in it).
    void restore(Machine& m) const;

  private:
    std::array<std::uint32_t, 256> table_{};
};

}  // namespace pc::host
