// The run of a program, the same for every entry (the native programs' and the web's):
// the options read and refused, the emulated PC built from them, the event log, the
// volume, the front end, the key script and the checkpoints, the program's DOS-level main
// called with its own path as the only argument, and how it ended (its status, a power-off,
// missing data files, a front end that cannot go on, an internal error) turned into the
// exit status. An entry gives only what is its own (RunEntry): its front end, what it
// refuses, what it adds beside the front end, and where the end is told.
//
// Every line about what went wrong goes to stderr after the program's name, and into the
// run's report, which the entry gets at the end (the web page shows it).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/core/display_frame.h"
#include "host/core/front_end.h"
#include "host/core/options.h"
#include "host/core/program_info.h"
#include "host/core/run_ending.h"

namespace pc::host {

// Something an entry adds to a run beside its front end (the native screenshots). Made
// once the key script is in place; destroyed before the machine.
class RunExtra {
  public:
    virtual ~RunExtra() = default;
    // The run has ended at the machine's present time: what it did not do goes to `error`.
    virtual void ended(Machine& /*m*/, const ErrorLine& /*error*/) {}
};

class RunEntry {
  public:
    virtual ~RunEntry() = default;
    // The host's time of day (seconds since 1970) for a run without --seed.
    virtual std::int64_t host_unix_seconds() const = 0;
    // Why options that parsed cannot run with this entry, or "" (exit status 2).
    virtual std::string refused(const Options& /*options*/) const { return {}; }
    // The front end for these options; throws HostError when it cannot be made.
    virtual std::unique_ptr<FrontEnd> front_end(Machine& m, DisplayFrame& display,
                                                const Options& options) = 0;
    // What the entry adds beside the front end, or nullptr.
    virtual std::unique_ptr<RunExtra> extra(Machine& /*m*/, DisplayFrame& /*display*/,
                                            const Options& /*options*/) {
        return nullptr;
    }
    // Told once when the run is over: its exit status and its report ("" when nothing went
    // wrong).
    virtual void ended(int /*status*/, const std::string& /*report*/) {}
};

// argv[0] is the running program; the options follow it. --help prints the usage on
// stdout and returns 0 without a run.
int run_sequence(int argc, char** argv, const ProgramInfo& program, RunEntry& entry);

}  // namespace pc::host
