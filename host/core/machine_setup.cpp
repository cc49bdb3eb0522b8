/*
 * Copies the parsed options into the machine's configuration, and saves the interrupt vector table
 * so that it can be written back later.
 */
#include "host/core/machine_setup.h"

#include "platform/machine.h"

namespace pc::host {

MachineConfig machine_config(const Options& o, std::int64_t host_unix_seconds,
                             const std::string& current_dir) {
    MachineConfig c;
    c.lpt1 = o.lpt1;
    c.lpt2 = o.lpt2;
    c.sb_present = o.sb_present;
    c.sb_port = o.sb_port;
    c.sb_irq = o.sb_irq;
    c.boot_unix_seconds = o.seed ? *o.seed : host_unix_seconds;
    c.current_dir = current_dir;
    return c;
}

PowerOnVectors::PowerOnVectors(Machine& m) {
    // Vector n is the four-byte pointer at address n * 4, so the 256 entries cover the first 1024
    // bytes of memory.
    for (std::uint32_t n = 0; n < table_.size(); ++n) table_[n] = m.memory().read32(n * 4);
}

void PowerOnVectors::restore(Machine& m) const {
    for (std::uint32_t n = 0; n < table_.size(); ++n) m.memory().write32(n * 4, table_[n]);
}

}  // namespace pc::host
