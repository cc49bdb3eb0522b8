// Plays the runs of tests/support/sound_level_cases.h side by side, headless, and measures
// every sound in its window of the run's recording (tests/support/sound_level.h): the levels
// that the sound-level bench prints and the test holds within their windows.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/log_lines.h"
#include "tests/support/sound_level.h"
#include "tests/support/sound_level_cases.h"

extern char** environ;

namespace pc::testing::sound_levels {

namespace fs = std::filesystem;

struct Measured {
    Sound sound;
    std::string name;  // with the sample's file where the log names it
    SoundLevel level;
};

inline std::string read_file(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// The window of `where` in the log: start and end in ms, or nothing when a line is missing.
inline std::optional<std::pair<double, double>> window(const std::vector<LogLine>& log,
                                                       const Where& where) {
    double t = 0;
    if (!where.after.empty()) {
        const auto lines = starting(log, where.after);
        if (static_cast<int>(lines.size()) < where.nth) return std::nullopt;
        t = lines[static_cast<std::size_t>(where.nth - 1)].ms;
    }
    if (!where.start.empty()) {
        const auto lines = starting(log, where.start, t);
        if (lines.empty()) return std::nullopt;
        t = lines.front().ms;
    }
    double end = t + where.length_ms;
    if (!where.stop.empty())
        for (const LogLine& l : starting(log, where.stop, t))
            if (l.ms > t) {
                end = std::min(end, l.ms);
                break;
            }
    return std::pair{t + where.offset_ms, end};
}

// The file of the jump sample of `round`: the game reads the samples in their shuffled
// order and plays them one a round in that order.
inline std::string round_sample(const std::vector<LogLine>& log, int round) {
    int n = 0;
    for (const LogLine& l : starting(log, "file open "))
        if (l.words.ends_with(".WAV ok") && ++n == round)
            return l.words.substr(10, l.words.size() - 13);
    return "?";
}

struct RunOutput {
    int status = -1;
    std::vector<LogLine> log;
    std::optional<Recording> recording;
};

// Starts one run in `dir` (a copy of the run directory where the run changes a file);
// its pid.
inline pid_t start_run(const Run& run, const fs::path& run_dir, const fs::path& scratch) {
    fs::path dir = run_dir;
    if (run.konfig != 0 || !run.hit.empty()) {
        dir = scratch / run.name;
        fs::create_directories(dir);
        for (const auto& e : fs::directory_iterator(run_dir))
            if (e.is_regular_file())
                fs::copy_file(e.path(), dir / e.path().filename(),
                              fs::copy_options::overwrite_existing);
        if (run.konfig != 0)
            std::ofstream(dir / "konfig.rj", std::ios::binary) << 'x' << run.konfig;
        if (!run.hit.empty())
            fs::copy_file(run_dir / run.hit, dir / "expl.sam",
                          fs::copy_options::overwrite_existing);
    }
    const fs::path out = scratch / run.name;
    fs::create_directories(out);
    const std::string cmd = "cd '" + dir.string() + "' && exec './" + run.program +
                            "' --headless --seed " + std::to_string(kSeed) + " --max-ms " +
                            std::to_string(run.max_ms) + " --log '" + (out / "log").string() +
                            "' --audio-out '" + (out / "sound.wav").string() + "' " + run.args +
                            " >'" + (out / "output").string() + "' 2>&1";
    const char* argv[] = {"/bin/sh", "-c", cmd.c_str(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return -1;
    return pid;
}

struct Results {
    std::vector<Measured> rows;
    std::vector<std::string> problems;  // a run that failed, a sound not found

    // The version's yardstick: the average level of its main sounds.
    std::optional<double> yardstick(const std::string& game, const std::string& device) const {
        double sum = 0;
        int n = 0;
        for (const Measured& m : rows)
            if (m.sound.main && m.sound.game == game && m.sound.device == device && m.level.found) {
                sum += m.level.rms_dbfs;
                ++n;
            }
        if (n == 0) return std::nullopt;
        return sum / n;
    }
    // The versions in the order of the table.
    std::vector<std::pair<std::string, std::string>> versions() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const Measured& m : rows) {
            const std::pair v{m.sound.game, m.sound.device};
            if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
        }
        return out;
    }
};

// Runs every run side by side from `run_dir` (the staged run directory), in `scratch`, and
// measures every sound.
inline Results measure_all(const fs::path& run_dir, const fs::path& scratch) {
    Results results;
    std::map<std::string, RunOutput> outputs;
    std::vector<std::pair<std::string, pid_t>> started;
    for (const Run& run : runs()) started.emplace_back(run.name, start_run(run, run_dir, scratch));
    for (const Run& run : runs()) {
        RunOutput& o = outputs[run.name];
        pid_t pid = -1;
        for (const auto& [name, p] : started)
            if (name == run.name) pid = p;
        int raw = 0;
        if (pid > 0 && waitpid(pid, &raw, 0) == pid && WIFEXITED(raw)) o.status = WEXITSTATUS(raw);
        // The runs end at their time limit (124).
        if (o.status != 124)
            results.problems.push_back(run.name + ": exit status " + std::to_string(o.status) +
                                       ": " + read_file(scratch / run.name / "output"));
        o.log = parse_log(read_file(scratch / run.name / "log"));
        o.recording = read_wav(scratch / run.name / "sound.wav");
        if (!o.recording) results.problems.push_back(run.name + ": no recording");
    }
    for (const Sound& s : sounds()) {
        Measured m{s, s.name, {}};
        const RunOutput& o = outputs[s.run];
        if (s.round > 0) m.name += " (" + round_sample(o.log, s.round) + ")";
        const auto w = window(o.log, s.where);
        if (w && o.recording) m.level = measure_sound(*o.recording, w->first, w->second);
        if (!m.level.found)
            results.problems.push_back(s.game + " " + s.device + ": " + m.name + ": " +
                                       (w ? "silent" : "not in the event log"));
        results.rows.push_back(std::move(m));
    }
    return results;
}

}  // namespace pc::testing::sound_levels
