/*
 * Supplies the native programs' choices to the shared run sequence. run_program() wraps the
 * program's description in an entry object and passes it to run_sequence(), which can ask it for
 * the clock, a front end and an optional extra. The front end is a window unless the options ask
 * for headless, and the extra exists only for runs that request screenshots.
 */
#include "host/native/run_program.h"

#include <ctime>
#include <memory>
#include <string>

#include "host/core/host_error.h"
#include "host/core/run_sequence.h"
#include "host/core/screenshots.h"
#include "host/headless/headless.h"
#include "host/window/window.h"
#include "platform/machine.h"

namespace pc::host {

namespace {

// The screenshots of --screenshot; the ones whose time the run never reached are reported.
class RunScreenshots : public RunExtra {
  public:
    RunScreenshots(Machine& m, DisplayFrame& display, const Options& options)
        : screenshots_(m, display, options.screenshots) {}
    void ended(Machine& m, const ErrorLine& error) override {
        for (const ScreenshotRequest& r : screenshots_.missed())
            error("screenshot at " + std::to_string(r.at / kMillisecond) +
                  " ms not taken: the program ended at " + std::to_string(m.now() / kMillisecond) +
                  " ms");
    }

  private:
    Screenshots screenshots_;
};

class NativeEntry : public RunEntry {
  public:
    explicit NativeEntry(const ProgramInfo& program) : program_(program) {}

    std::int64_t host_unix_seconds() const override { return std::time(nullptr); }

    std::unique_ptr<FrontEnd> front_end(Machine& m, DisplayFrame& display,
                                        const Options& options) override {
        if (options.headless) return std::make_unique<HeadlessFrontEnd>(m, options);
        try {
            return std::make_unique<WindowFrontEnd>(
                m, display, options, program_.name,
                program_.title ? program_.title : program_.name);
        } catch (const HostError& e) {
            // Only a failed window gets the --headless hint: the headless front end is made
            // outside the try, so its own HostError, such as an unwritable WAV file, passes
            // unchanged.
            throw HostError(std::string(e.what()) +
                            "; run with --headless to play without a display");
        }
    }

    std::unique_ptr<RunExtra> extra(Machine& m, DisplayFrame& display,
                                    const Options& options) override {
        if (options.screenshots.empty()) return nullptr;
        return std::make_unique<RunScreenshots>(m, display, options);
    }

  private:
    // A reference, so the caller's ProgramInfo must outlive the entry, as it does in
    // run_program().
    const ProgramInfo& program_;
};

}  // namespace

int run_program(int argc, char** argv, const ProgramInfo& program) {
    NativeEntry entry(program);
    return run_sequence(argc, argv, program, entry);
}

}  // namespace pc::host
