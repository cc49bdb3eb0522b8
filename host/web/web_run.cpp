#include "host/web/web_run.h"

#include <ctime>
#include <memory>
#include <string>

#include "host/core/run_sequence.h"
#include "host/headless/headless.h"
#include "host/web/page_bridge.h"
#include "host/web/web_front_end.h"

namespace pc::host::web {

namespace {

class WebEntry : public RunEntry {
  public:
    WebEntry() : page_(in_page()) {}

    std::int64_t host_unix_seconds() const override { return std::time(nullptr); }

    // A page is never headless, and its only file is the log, which it reads back when the
    // program has ended; outside a page (node) there is only the headless run. No build of
    // the web writes pictures.
    std::string refused(const Options& o) const override {
        if (!o.screenshots.empty()) return "--screenshot: the web build writes no pictures";
        if (!page_) return o.headless ? "" : "outside a web page only --headless runs";
        if (o.headless) return "--headless: a web page shows the program";
        if (!o.audio_out.empty()) return "--audio-out: a web page writes no sound files";
        return {};
    }

    std::unique_ptr<FrontEnd> front_end(Machine& m, DisplayFrame& display,
                                        const Options& options) override {
        if (options.headless) return std::make_unique<HeadlessFrontEnd>(m, options);
        return std::make_unique<WebFrontEnd>(m, display);
    }

    // The page says how the program ended, with what went wrong (its message box).
    void ended(int status, const std::string& report) override {
        if (page_) page_ended(status, report);
    }

  private:
    bool page_;
};

}  // namespace

int run_web_program(int argc, char** argv, const ProgramInfo& program) {
    WebEntry entry;
    return run_sequence(argc, argv, program, entry);
}

}  // namespace pc::host::web
