/*
 * Settles the exit status in steps: a front end that fails to finish, or a log that fails to
 * close, overrides whatever status came in, while strict findings replace only a 0. The log is
 * closed last, so that the exit report still gets into it.
 */
#include "host/core/run_ending.h"

#include <cstdio>

#include "host/core/exit_status.h"

namespace pc::host {

namespace {

// At least two digits: 8 gives "08h".
std::string hex(int n) {
    char s[8];
    std::snprintf(s, sizeof s, "%02Xh", n);
    return s;
}

}  // namespace

int end_run(Machine& m, FrontEnd& front, const Options& options, int status, bool ended_by_itself,
            const ErrorLine& error) {
    m.set_host(nullptr);
    if (const std::string why = front.finish(); !why.empty()) {
        error(why);
        status = kExitHostError;
    }

    const ExitReport report = m.exit_report();
    m.log_exit_report(report);
    if (ended_by_itself && options.strict && report.has_errors()) {
        for (int n : report.vectors_replaced)
            error("left interrupt vector " + hex(n) + " replaced");
        if (report.speaker_sounding) error("left the speaker sounding");
        if (report.dma_running) error("left sound playback running");
        // A program's own nonzero status is kept, since it says more than the strict one.
        if (status == 0) status = kExitStrict;
    }
    if (!options.log_path.empty() && !m.log().close()) {
        error("writing the log \"" + options.log_path + "\" failed");
        status = kExitHostError;
    }
    return status;
}

}  // namespace pc::host
