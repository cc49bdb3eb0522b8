// The platform options that every program of the package accepts (docs/host.md). They
// choose the front end and build the emulated PC; the programs themselves take no
// arguments.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/core/key_script.h"
#include "host/core/scaling_mode.h"
#include "platform/time.h"

namespace pc::host {

struct ScreenshotRequest {
    Time at = 0;  // virtual time
    std::string path;
};

struct Options {
    // Front end.
    bool headless = false;
    bool fullscreen = true;  // --window clears it
    int scale = 0;           // window scale; 0 = the largest that fits the display, at most 2
    ScalingMode scaling = ScalingMode::automatic;
    // Scripted input and recorded output.
    KeyScript keys;
    std::vector<ScreenshotRequest> screenshots;
    std::string log_path;
    std::string audio_out;
    // Time.
    std::optional<std::int64_t> seed;  // time of day at power-on, seconds since 1970
    std::optional<std::int64_t> max_ms;
    std::optional<std::int64_t> checkpoint_ms;  // log a state hash this often
    bool strict = false;
    // The PC.
    bool sb_present = true;
    std::uint16_t sb_port = 0x220;
    int sb_irq = 7;
    std::uint16_t lpt1 = 0x378;
    std::uint16_t lpt2 = 0;
    // Sound.
    bool mute = false;
    double volume = 1.0;
    bool autoplay = false;
};

struct ParsedOptions {
    enum class Action { kRun, kHelp, kError };
    Action action = Action::kRun;
    Options options;
    std::string error;  // for kError: what was wrong, naming the option
};

// Parses the arguments after the program name, as the rows of option_help.h describe them.
// Options take their value as the next argument or after '=' ("--scale 2", "--scale=2"); an
// option without a value is refused one. An option with a value is given once unless its
// row says it may be repeated (--screenshot), and options that mean nothing beside each
// other (--sb none and --sb-port) are refused together. The first fault is reported.
ParsedOptions parse_options(std::span<const std::string> args);

// The --help text.
std::string usage(const std::string& program);

}  // namespace pc::host
