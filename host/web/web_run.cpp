#include "host/web/web_run.h"

#include <cstdio>
#include <ctime>
#include <exception>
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
#include "host/core/scripted_keyboard.h"
#include "host/headless/headless.h"
#include "host/web/page_bridge.h"
#include "host/web/web_front_end.h"
#include "platform/audio_devices.h"
#include "platform/bios.h"
#include "platform/data_file_error.h"
#include "platform/machine.h"

namespace pc::host::web {

namespace {

// The machine's frame hook: the front end first, then the program's demo player.
class FrameHooks : public HostHooks {
  public:
    FrameHooks(Machine& m, FrontEnd& front, void (*autoplay)(Machine&, Time))
        : m_(m), front_(front), autoplay_(autoplay) {}
    void frame(Time now) override {
        front_.frame(now);
        if (autoplay_) autoplay_(m_, now);
    }

  private:
    Machine& m_;
    FrontEnd& front_;
    void (*autoplay_)(Machine&, Time);
};

// Why options that parsed cannot run here, or "". A page is never headless, and its only
// file is the log, which it reads back when the program has ended; outside a page (node)
// there is only the headless run. No build of the web writes pictures.
std::string refused(const Options& o, const ProgramInfo& program, bool page) {
    if (o.autoplay && !program.autoplay_frame) return "--autoplay: this program has no demo player";
    if (!o.screenshots.empty()) return "--screenshot: the web build writes no pictures";
    if (!page) return o.headless ? "" : "outside a web page only --headless runs";
    if (o.headless) return "--headless: a web page shows the program";
    if (!o.audio_out.empty()) return "--audio-out: a web page writes no sound files";
    return {};
}

class WebRun {
  public:
    WebRun(const ProgramInfo& program, const Options& options, const char* argv0)
        : program_(program), options_(options), argv0_(argv0 ? argv0 : program.name) {}

    int run() {
        const int status = run_machine();
        if (in_page()) page_ended(status, report_);
        return status;
    }

  private:
    int run_machine() {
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
                front = std::make_unique<WebFrontEnd>(m, display);
        } catch (const HostError& e) {
            error(e.what());
            return kExitHostError;
        }

        std::optional<ScriptedKeyboard> keys;
        if (!options_.keys.events.empty()) keys.emplace(m.scheduler(), m.keyboard(), options_.keys);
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
            status = cannot_start(m, power_on_vectors, e);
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
        return status;
    }

    int call_program() {
        std::vector<char> arg0(argv0_.begin(), argv0_.end());
        arg0.push_back('\0');
        char* argv[] = {arg0.data(), nullptr};
        return program_.dos_main(1, argv) & 0xFF;  // DOS keeps the low byte
    }

    // Data files are missing: put the PC back as it was, then say why.
    int cannot_start(Machine& m, const PowerOnVectors& vectors, const DataFileError& e) {
        try {
            vectors.restore(m);
            m.bios().set_video_mode(0x03);
        } catch (const PowerOff&) {
            // The time limit while putting the machine back.
        }
        std::string text = std::string(program_.name) + ": cannot start:\n";
        for (const std::string& p : e.problems) {
            text += p + "\n";
            m.log().log(m.now(), "cannot start: %s", p.c_str());
        }
        std::fputs(text.c_str(), stderr);
        report_ += text;
        return kExitHostError;
    }

    void error(const std::string& what) {
        const std::string line = std::string(program_.name) + ": " + what + "\n";
        std::fputs(line.c_str(), stderr);
        report_ += line;
    }

    const ProgramInfo& program_;
    const Options& options_;
    std::string argv0_;
    std::string report_;  // what went wrong, for the page
};

}  // namespace

int run_web_program(int argc, char** argv, const ProgramInfo& program) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    const ParsedOptions parsed = parse_options(args);
    const bool page = in_page();
    std::string refusal;
    switch (parsed.action) {
        case ParsedOptions::Action::kHelp:
            std::fputs(usage(program.name).c_str(), stdout);
            return 0;
        case ParsedOptions::Action::kError:
            refusal = parsed.error;
            break;
        case ParsedOptions::Action::kRun:
            refusal = refused(parsed.options, program, page);
            break;
    }
    if (!refusal.empty()) {
        const std::string text = std::string(program.name) + ": " + refusal + "\n";
        std::fputs(text.c_str(), stderr);
        if (page) page_ended(kExitBadOptions, text);
        return kExitBadOptions;
    }
    std::fflush(stdout);
    return WebRun(program, parsed.options, argc > 0 ? argv[0] : nullptr).run();
}

}  // namespace pc::host::web
