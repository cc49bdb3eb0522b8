// The loudness of every sound of the three games at the default volume, each beside its
// game's main sound (the yardstick) measured in the same runs: the RMS level in dBFS over
// the sound's own duration, from headless recordings of runs that reach each sound
// (tests/support/sound_level_cases.h lists them and how each is found). The goal: every
// sound within 4 dB of its yardstick, the yardsticks of all games within 4 dB of each other.
//
// Usage: sound_levels [RUN_DIR [KEEP_DIR]] (default: the build's staged run directory; the
// runs' logs and recordings are kept in KEEP_DIR when it is given). Exit status 1 when a
// sound is outside its window or could not be measured.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/sound_level_runs.h"

namespace {

namespace fs = std::filesystem;
using namespace pc::testing::sound_levels;

}  // namespace

int main(int argc, char** argv) {
    const fs::path run_dir = argc > 1 ? fs::path(argv[1]) : fs::path(PC_RUN_DIR);
    for (const char* p : {"shooter", "hurdles", "crates"})
        if (!fs::exists(run_dir / p)) {
            std::fprintf(stderr, "no %s in %s (build it first)\n", p, run_dir.c_str());
            return 1;
        }
    const bool keep = argc > 2;
    const fs::path scratch =
        keep ? fs::path(argv[2])
             : fs::temp_directory_path() / ("sound-levels-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    const Results results = measure_all(fs::absolute(run_dir), fs::absolute(scratch));
    if (!keep) fs::remove_all(scratch);

    bool ok = results.problems.empty();
    std::printf("%-8s %-8s %-42s %8s %8s %8s %6s %6s\n", "game", "device", "sound", "RMS dBFS",
                "yardstk", "diff dB", "peak", "ms");
    double lowest = 1e9;
    double highest = -1e9;
    for (const auto& [game, device] : results.versions()) {
        const auto yard = results.yardstick(game, device);
        if (!yard) continue;
        lowest = std::min(lowest, *yard);
        highest = std::max(highest, *yard);
        for (const Measured& m : results.rows) {
            if (m.sound.game != game || m.sound.device != device || !m.level.found) continue;
            const double diff = m.level.rms_dbfs - *yard;
            const bool inside = std::fabs(diff) <= kWithinGameDb;
            ok = ok && inside;
            std::printf("%-8s %-8s %-42s %8.1f %8.1f %+8.1f %6.1f %6.0f%s\n", game.c_str(),
                        device.c_str(), m.name.c_str(), m.level.rms_dbfs, *yard, diff,
                        m.level.peak_dbfs, m.level.sounding_ms, inside ? "" : "  outside");
        }
    }
    std::printf("\nyardsticks: %.1f to %.1f dBFS, a spread of %.1f dB (goal: at most %.0f)\n",
                lowest, highest, highest - lowest, kBetweenGamesDb);
    ok = ok && highest - lowest <= kBetweenGamesDb;
    for (const std::string& p : results.problems) std::printf("problem: %s\n", p.c_str());
    return ok ? 0 : 1;
}
