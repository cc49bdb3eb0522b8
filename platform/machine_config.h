// What kind of PC is built: the options every program accepts set these.
#pragma once

#include <cstdint>
#include <string>

namespace pc {

struct MachineConfig {
    // Parallel port base addresses in the BIOS data area (0 = no such port).
    std::uint16_t lpt1 = 0x378;
    std::uint16_t lpt2 = 0;
    // Sound Blaster card.
    bool sb_present = true;
    std::uint16_t sb_port = 0x220;
    int sb_irq = 7;
    int sb_dma = 1;
    // Time of day at power-on, in seconds since 1970.
    std::int64_t boot_unix_seconds = 0;
    // Host directory that is the emulated current directory.
    std::string current_dir = ".";
    // Audio generated for the host: sample rate of the mixer's output.
    int audio_rate = 48000;
    bool audio = true;
};

}  // namespace pc
