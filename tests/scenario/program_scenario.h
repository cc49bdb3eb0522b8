// A program played whole as a separate process, headless, from a scratch copy of the
// staged run directory: its command line, its event log read back as lines, and what the
// machine reported at the end.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/core/png_reader.h"
#include "tests/support/frame_calls.h"
#include "tests/support/log_lines.h"
#include "tests/support/scratch_dir.h"

namespace scenario {

namespace fs = std::filesystem;

inline std::string read_text(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}
inline std::vector<std::uint8_t> read_bytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}
inline void write_bytes(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

using pc::testing::count_lines;
using pc::testing::LogLine;
using pc::testing::parse_log;
using pc::testing::starting;

inline bool contains(const std::vector<LogLine>& log, const std::string& words) {
    for (const LogLine& l : log)
        if (l.words == words) return true;
    return false;
}

using pc::testing::speaker_on;

class ProgramScenario : public ::testing::Test {
  protected:
    explicit ProgramScenario(std::string program) : program_(std::move(program)) {}

    void SetUp() override {
        scratch_ = pc::testing::fresh_scratch_dir(program_ + "-scenario");
        stage_run_dir(scratch_ / "run");
    }
    void TearDown() override { fs::remove_all(scratch_); }

    // A copy of the staged files and of the program itself (a link would make the program
    // find its data in the original directory); the program runs from there.
    void stage_run_dir(const fs::path& to) {
        fs::create_directories(to);
        for (const auto& e : fs::directory_iterator(PC_RUN_DIR))
            if (e.is_regular_file())
                fs::copy_file(e.path(), to / e.path().filename(),
                              fs::copy_options::overwrite_existing);
        run_dir_ = to;
    }
    fs::path run_dir() const { return run_dir_; }
    fs::path scratch() const { return scratch_; }

    // Runs the program with `args`, the current directory being `cwd` (the run
    // directory unless given); the exit status.
    int run(const std::string& args, const fs::path& cwd = {}) {
        const fs::path where = cwd.empty() ? run_dir() : cwd;
        const std::string cmd =
            "cd '" + where.string() + "' && '" + (run_dir() / program_).string() + "' " + args +
            " >'" + (scratch_ / "stdout").string() + "' 2>'" + (scratch_ / "stderr").string() + "'";
        const int raw = std::system(cmd.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::string stderr_text() const { return read_text(scratch_ / "stderr"); }
    std::string in_scratch(const std::string& name) const {
        std::string quoted(1, '\'');  // built up in steps: GCC 12 warns wrongly on "'" + s
        quoted += (scratch_ / name).string();
        quoted += '\'';
        return quoted;
    }
    std::vector<LogLine> log(const std::string& name) const {
        return parse_log(read_text(scratch_ / name));
    }
    pc::host::PngPicture picture(const std::string& name) const {
        return pc::host::read_png((scratch_ / name).string());
    }

    // Text mode set last and nothing left behind: no vector, speaker or transfer.
    static void expect_nothing_left(const std::vector<LogLine>& lines) {
        const auto modes = starting(lines, "mode ");
        ASSERT_FALSE(modes.empty());
        EXPECT_EQ(modes.back().words, "mode 03");
        EXPECT_TRUE(starting(lines, "report vector").empty());
        EXPECT_TRUE(starting(lines, "report speaker").empty());
        EXPECT_TRUE(starting(lines, "report dma").empty());
    }
    // A program that ended by itself with status 0, leaving nothing behind.
    static void expect_clean_end(const std::vector<LogLine>& lines) {
        expect_nothing_left(lines);
        EXPECT_TRUE(contains(lines, "exit 0"));
    }

  private:
    std::string program_;
    fs::path scratch_;
    fs::path run_dir_;
};

}  // namespace scenario
