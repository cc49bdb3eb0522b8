// The game's own share of the latency that bench/window_latency.sh measures in a window:
// shooter run headless (no host at all between the keys and the machine), its options
// dialogue answered, then the arrow presses of the X11 probe, at virtual times of the same
// random phase. For each press it reports the virtual milliseconds from the key going
// down to the retrace at which the launcher rows (435-452, the launcher's columns) of the
// picture have changed: the frame that the window presents at that retrace.
//
//   key_share_headless RUN_DIR PRESSES
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "host/core/display_frame.h"
#include "host/core/key_script.h"
#include "host/core/machine_setup.h"
#include "host/core/options.h"
#include "host/core/scripted_keyboard.h"
#include "platform/machine.h"
#include "shooter/frame.h"

namespace {

using namespace pc;

constexpr int kRow0 = 435, kRow1 = 453, kCol0 = 128, kCol1 = 632;
const char* const kDialogue =
    "wait:3000 Space wait:1500 1 wait:300 1 wait:300 1 wait:300 1 "
    "wait:300 Enter wait:3000";

class Watch : public HostHooks {
  public:
    Watch(Machine& m, host::DisplayFrame& d) : m_(m), d_(d) {}
    void frame(Time now) override {
        d_.update(m_.vga());
        d_.take_changes();
        const auto px = d_.pixels();
        bool strip = false;
        for (int y = kRow0; y < kRow1; ++y)
            for (int x = kCol0; x < kCol1; ++x) {
                const auto at = static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x);
                const auto was =
                    static_cast<std::size_t>(y - kRow0) * 640 + static_cast<std::size_t>(x);
                strip = strip || px[at] != last_[was];
            }
        last_.assign(px.begin() + kRow0 * 640, px.begin() + kRow1 * 640);
        if (strip) changes.push_back(now);
    }
    std::vector<Time> changes;

  private:
    Machine& m_;
    host::DisplayFrame& d_;
    std::vector<std::uint32_t> last_ = std::vector<std::uint32_t>((kRow1 - kRow0) * 640);
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s RUN_DIR PRESSES\n", argv[0]);
        return 2;
    }
    const std::string run_dir = argv[1];
    const int presses = std::atoi(argv[2]);

    // The presses, with the probe's phases.
    std::string script = kDialogue;
    std::mt19937 phase(12345);  // as the probe's
    for (int n = 0; n < presses; ++n) {
        const int wait = 300 + static_cast<int>(phase() % 200);
        const char* key = n % 2 ? "Right" : "Left";
        script += " wait:" + std::to_string(wait) + " down:" + key + " wait:100 up:" + key;
    }
    const host::KeyScriptResult keys = host::parse_key_script(script);
    if (!keys.error.empty()) {
        std::fprintf(stderr, "%s\n", keys.error.c_str());
        return 2;
    }
    // The presses are the last `presses` key-downs of the script.
    std::vector<Time> downs;
    for (const host::KeyEvent& e : keys.script.events)
        if (e.down) downs.push_back(e.at);
    downs.erase(downs.begin(), downs.end() - presses);
    const Time t = keys.script.end;

    host::Options options;
    options.seed = 1;
    Machine m(host::machine_config(options, 1, run_dir));
    MachineScope scope(m);
    host::DisplayFrame display;
    Watch watch(m, display);
    m.set_host(&watch);
    host::ScriptedKeyboard scripted(m.scheduler(), m.keyboard(), keys.script);
    m.set_power_off_time(t + 1000 * kMillisecond);
    std::string exe = run_dir + "/shooter";
    char* args[] = {exe.data(), nullptr};
    try {
        shooter::dos_main(1, args);
    } catch (const PowerOff&) {
    }
    m.set_host(nullptr);

    const std::vector<Time>& reactions = watch.changes;
    for (std::size_t n = 0; n < downs.size(); ++n) {
        const Time end = n + 1 < downs.size() ? downs[n + 1] : kNever;
        Time seen = kNever;
        for (Time r : reactions)
            if (r >= downs[n] && r < end) {
                seen = r;
                break;
            }
        if (seen == kNever)
            std::printf("press %zu miss\n", n + 1);
        else
            std::printf("press %zu %.1f\n", n + 1, to_ms(seen - downs[n]));
    }
    return 0;
}
