#include "host/native/run_program.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/core/checkpoints.h"
#include "host/core/display_frame.h"
#include "host/core/front_end.h"
#include "host/core/host_error.h"
#include "host/core/machine_setup.h"
#include "host/core/options.h"
#include "host/core/run_ending.h"
#include "host/core/screenshots.h"
#include "host/core/scripted_keyboard.h"
#include "host/headless/headless.h"
#include "host/window/window.h"
#include "platform/audio_devices.h"
#include "platform/bios.h"
#include "platform/data_file_error.h"
#include "platform/machine.h"

namespace pc::host {

namespace {

// The host path of the running executable: the program finds its data next to it.
std::string executable_path(const char* argv0) {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return p.string();
    if (argv0) {
        p = std::filesystem::canonical(argv0, ec);
        if (!ec) return p.string();
        return argv0;
    }
    return {};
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

class ProgramRun {
  public:
    ProgramRun(const ProgramInfo& program, const Options& options, const char* argv0)
        : program_(program), options_(options), argv0_(argv0) {}

    int run() {
        std::error_code ec;
        const std::string cwd = std::filesystem::current_path(ec).string();
        Machine m(machine_config(options_, static_cast<std::int64_t>(std::time(nullptr)),
                                 ec ? std::string(".") : cwd));
        MachineScope scope(m);
        const PowerOnVectors power_on_vectors(m);

        if (!options_.log_path.empty() && !m.log().open(options_.log_path)) {
            error("cannot write the log \"" + options_.log_path + "\"");
            return kExitHostError;
        }
        m.audio().set_volume(options_.volume);
        m.audio().set_mute(options_.mute);

        DisplayFrame display;
        std::unique_ptr<FrontEnd> front;
        try {
            if (options_.headless)
                front = std::make_unique<HeadlessFrontEnd>(m, options_);
            else
                front = std::make_unique<WindowFrontEnd>(
                    m, display, options_, program_.name,
                    program_.title ? program_.title : program_.name);
        } catch (const HostError& e) {
            error(std::string(e.what()) +
                  (options_.headless ? "" : "; run with --headless to play without a display"));
            return kExitHostError;
        }

        std::optional<ScriptedKeyboard> keys;
        if (!options_.keys.events.empty()) keys.emplace(m.scheduler(), m.keyboard(), options_.keys);
        std::optional<Screenshots> screenshots;
        if (!options_.screenshots.empty()) screenshots.emplace(m, display, options_.screenshots);
        if (options_.max_ms) m.set_power_off_time(*options_.max_ms * kMillisecond);
        std::optional<Checkpoints> checkpoints;
        if (options_.checkpoint_ms) checkpoints.emplace(m, *options_.checkpoint_ms * kMillisecond);

        FrameHooks hooks(m, *front, options_.autoplay ? program_.autoplay_frame : nullptr);
        m.set_host(&hooks);

        int status = 0;
        bool ended_by_itself = false;
        try {
            status = call_program();
            m.log().log(m.now(), "exit %d", status);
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
        status = end_run(m, *front, options_, status, ended_by_itself,
                         [this](const std::string& what) { error(what); });
        if (screenshots)
            for (const ScreenshotRequest& r : screenshots->missed())
                error("screenshot at " + std::to_string(r.at / kMillisecond) +
                      " ms not taken: the program ended at " +
                      std::to_string(m.now() / kMillisecond) + " ms");
        return status;
    }

  private:
    int call_program() {
        std::string exe = executable_path(argv0_);
        std::vector<char> arg0(exe.begin(), exe.end());
        arg0.push_back('\0');
        char* argv[] = {arg0.data(), nullptr};
        return program_.dos_main(1, argv) & 0xFF;  // DOS keeps the low byte
    }

    // Data files are missing: put the PC back as it was, then tell the person why.
    int cannot_start(Machine& m, const PowerOnVectors& vectors, FrontEnd& front,
                     const DataFileError& e) {
        try {
            vectors.restore(m);
            m.bios().set_video_mode(0x03);
        } catch (const PowerOff&) {
            // The time limit or a closed window while putting the machine back.
        }
        std::string text;
        for (const std::string& p : e.problems) {
            text += p + "\n";
            m.log().log(m.now(), "cannot start: %s", p.c_str());
        }
        std::fprintf(stderr, "%s: cannot start:\n%s", program_.name, text.c_str());
        if (!options_.headless && !::isatty(STDERR_FILENO))
            front.show_error(std::string(program_.name) + ": cannot start", text);
        return kExitHostError;
    }

    void error(const std::string& what) const {
        std::fprintf(stderr, "%s: %s\n", program_.name, what.c_str());
    }

    const ProgramInfo& program_;
    const Options& options_;
    const char* argv0_;
};

}  // namespace

int run_program(int argc, char** argv, const ProgramInfo& program) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    const ParsedOptions parsed = parse_options(args);
    switch (parsed.action) {
        case ParsedOptions::Action::kHelp:
            std::fputs(usage(program.name).c_str(), stdout);
            return 0;
        case ParsedOptions::Action::kError:
            std::fprintf(stderr, "%s: %s\n\n%s", program.name, parsed.error.c_str(),
                         usage(program.name).c_str());
            return kExitBadOptions;
        case ParsedOptions::Action::kRun:
            break;
    }
    if (parsed.options.autoplay && !program.autoplay_frame) {
        std::fprintf(stderr, "%s: --autoplay: this program has no demo player\n", program.name);
        return kExitBadOptions;
    }
    std::fflush(stdout);
    return ProgramRun(program, parsed.options, argc > 0 ? argv[0] : nullptr).run();
}

}  // namespace pc::host
