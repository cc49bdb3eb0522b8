/*
 * Takes a program from its command line to its exit status. The options are parsed and refused
 * first; a run then builds the machine, the front end and the scripted parts around it, calls the
 * program's main, and turns its return or the exception that ended it into a status. Error lines
 * gather in one report string, which the entry receives together with the status once the machine
 * is gone.
 */
#include "host/core/run_sequence.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <vector>

#include "host/core/checkpoints.h"
#include "host/core/exit_status.h"
#include "host/core/host_error.h"
#include "host/core/machine_setup.h"
#include "host/core/scripted_keyboard.h"
#include "platform/audio_devices.h"
#include "platform/bios.h"
#include "platform/data_file_error.h"
#include "platform/machine.h"

namespace pc::host {

namespace {

// The program's own path, from which it finds its data: the running executable's
// (/proc/self/exe), else argv[0] made absolute, else argv[0] as it is (the web build's,
// whose file system has neither), else the program's name.
std::string program_path(const char* argv0, const char* name) {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return p.string();
    if (!argv0) return name;
    p = std::filesystem::canonical(argv0, ec);
    return ec ? std::string(argv0) : p.string();
}

// The machine's frame hook: the front end first (pacing, host keys, picture), then the
// program's demo player.
class FrameHooks : public HostHooks {
  public:
    FrameHooks(Machine& m, FrontEnd& front, void (*autoplay)(Machine&, Time))
        : m_(m), front_(front), autoplay_(autoplay) {}
    void frame(Time now) override {
        front_.frame(now);
        if (autoplay_) autoplay_(m_, now);
    }
    Pacing pace(Time now, Time next) override { return front_.pace(now, next); }
    void input(Time now) override { front_.input(now); }

  private:
    Machine& m_;
    FrontEnd& front_;
    void (*autoplay_)(Machine&, Time);
};

// One run of the program. It keeps references to the caller's program, options, entry and report,
// so these must outlive it. In run() the machine is declared before everything that refers to it,
// so that it is destroyed after them.
class ProgramRun {
  public:
    ProgramRun(const ProgramInfo& program, const Options& options, RunEntry& entry,
               const char* argv0, std::string& report)
        : program_(program), options_(options), entry_(entry), argv0_(argv0), report_(report) {}

    int run() {
        std::error_code ec;
        // When the working directory cannot be read, `ec` is set and the machine gets "." in its
        // place.
        const std::string cwd = std::filesystem::current_path(ec).string();
        Machine m(
            machine_config(options_, entry_.host_unix_seconds(), ec ? std::string(".") : cwd));
        MachineScope scope(m);
        // Captured before the program can replace any vector, because cannot_start() puts these
        // back.
        const PowerOnVectors power_on_vectors(m);

        // An empty path means that no log file was asked for. A failure here returns before a
        // front end exists, so end_run() is not needed.
        if (!options_.log_path.empty() && !m.log().open(options_.log_path)) {
            error("cannot write the log \"" + options_.log_path + "\"");
            return kExitHostError;
        }
        m.audio().set_volume(options_.volume);
        m.audio().set_mute(options_.mute);

        DisplayFrame display;
        std::unique_ptr<FrontEnd> front;
        try {
            front = entry_.front_end(m, display, options_);
        } catch (const HostError& e) {
            error(e.what());
            return kExitHostError;
        }

        std::optional<ScriptedKeyboard> keys;
        // Without key events no keyboard player is made, and so no scheduler slot is taken for
        // one.
        if (!options_.keys.events.empty()) keys.emplace(m.scheduler(), m.keyboard(), options_.keys);
        const std::unique_ptr<RunExtra> extra = entry_.extra(m, display, options_);
        if (options_.max_ms) m.set_power_off_time(*options_.max_ms * kMillisecond);
        std::optional<Checkpoints> checkpoints;
        if (options_.checkpoint_ms) checkpoints.emplace(m, *options_.checkpoint_ms * kMillisecond);

        // The hook gets the demo player only with --autoplay; otherwise it is null and frame()
        // skips it.
        FrameHooks hooks(m, *front, options_.autoplay ? program_.autoplay_frame : nullptr);
        m.set_host(&hooks);

        int status = 0;
        bool ended_by_itself = false;
        // The clauses are tried in order, so the specific ones must stay ahead of std::exception.
        // Each of them sets a status and falls through to end_run(), which every run that got this
        // far passes.
        try {
            status = call_program();
            m.log().log(m.now(), "exit %d", status);
            // Set only after a normal return; any exception leaves it false, and end_run() then
            // skips the strict checks.
            ended_by_itself = true;
        } catch (const PowerOff& off) {
            status = off.status;
            m.log().log(m.now(), "power off %d", status);
        } catch (const DataFileError& e) {
            status = cannot_start(m, power_on_vectors, *front, e);
        } catch (const HostError& e) {
            error(e.what());
            m.log().log(m.now(), "host error");
            status = kExitHostError;
        } catch (const std::exception& e) {
            error(std::string("the emulated PC stopped: ") + e.what());
            m.log().log(m.now(), "internal error");
            status = kExitInternal;
        }
        const ErrorLine error_line = [this](const std::string& what) { error(what); };
        status = end_run(m, *front, options_, status, ended_by_itself, error_line);
        // What the extra reports reaches stderr and the report but no longer changes the status.
        // The log file has already been closed by end_run().
        if (extra) extra->ended(m, error_line);
        return status;
    }

  private:
    int call_program() {
        std::string path = program_path(argv0_, program_.name);
        // dos_main takes a plain char**, so the path is given as a writable, null-terminated copy
        // that lives as long as the call.
        std::vector<char> arg0(path.begin(), path.end());
        arg0.push_back('\0');
        char* argv[] = {arg0.data(), nullptr};
        // A return of 256 thus becomes 0, and -1 becomes 255.
        return program_.dos_main(1, argv) & 0xFF;  // DOS keeps the low byte
    }

    // Data files are missing: put the PC back as it was, then tell the person why, in the
    // front end's own box too when stderr is not a terminal they may be looking at.
    int cannot_start(Machine& m, const PowerOnVectors& vectors, FrontEnd& front,
                     const DataFileError& e) {
        // This runs inside a catch clause of run(), whose other clauses do not cover it: a
        // PowerOff let through here would leave run() without end_run().
        try {
            vectors.restore(m);
            m.bios().set_video_mode(0x03);
        } catch (const PowerOff&) {
            // The time limit or a closed window while putting the machine back.
        }
        std::string text;
        for (const std::string& p : e.problems) {
            text += p + "\n";
            m.log().log(m.now(), "%s: %s", e.heading(), p.c_str());
        }
        const std::string title = std::string(program_.name) + ": " + e.heading();
        say(title + ":\n" + text);
        if (!::isatty(STDERR_FILENO)) front.show_error(title, text);
        return kExitHostError;
    }

    void error(const std::string& what) { say(std::string(program_.name) + ": " + what + "\n"); }

    // The one place that writes to both stderr and the report, which keeps the two the same.
    void say(const std::string& text) {
        std::fputs(text.c_str(), stderr);
        report_ += text;
    }

    const ProgramInfo& program_;
    const Options& options_;
    RunEntry& entry_;
    // Null when argc is 0; program_path() then falls back on the program's name if the
    // executable's link cannot be read either.
    const char* argv0_;
    std::string& report_;
};

}  // namespace

// Help returns at once, without telling the entry. A refusal and a finished run both end in one
// call of entry.ended().
int run_sequence(int argc, char** argv, const ProgramInfo& program, RunEntry& entry) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    const ParsedOptions parsed = parse_options(args);
    std::string refusal;
    switch (parsed.action) {
        case ParsedOptions::Action::kHelp:
            std::fputs(usage(program.name).c_str(), stdout);
            return 0;
        case ParsedOptions::Action::kError:
            refusal = parsed.error;
            break;
        case ParsedOptions::Action::kRun:
            // Only options that parsed get here. The demo player is checked first, and the entry
            // is asked only when that check passes.
            if (parsed.options.autoplay && !program.autoplay_frame)
                refusal = "--autoplay: this program has no demo player";
            else
                refusal = entry.refused(parsed.options);
            break;
    }
    if (!refusal.empty()) {
        const std::string line = std::string(program.name) + ": " + refusal + "\n";
        std::fputs(line.c_str(), stderr);
        // A bad option is followed by the usage (on stderr only: not for the page).
        if (parsed.action == ParsedOptions::Action::kError) {
            std::fputc('\n', stderr);
            std::fputs(usage(program.name).c_str(), stderr);
        }
        entry.ended(kExitBadOptions, line);
        return kExitBadOptions;
    }
    // Empties stdout's buffer before the program starts.
    std::fflush(stdout);
    std::string report;
    // run() has destroyed the machine and the front end by the time the entry is told.
    const int status =
        ProgramRun(program, parsed.options, entry, argc > 0 ? argv[0] : nullptr, report).run();
    entry.ended(status, report);
    return status;
}

}  // namespace pc::host
