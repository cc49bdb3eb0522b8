// What the tests of a program's whole run share (the run sequence's and the native
// entry's): a scratch directory of the test's own with the run's event log in it, the
// options handed to the entry as a command line, what the run wrote on stderr, and the
// check that nothing of the machine is left behind.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "host/core/exit_status.h"
#include "host/core/program_info.h"
#include "platform/machine.h"
#include "support/scratch_dir.h"

namespace pc::host::testing {

using ProgramMain = int (*)(int, char**);
using DemoPlayer = void (*)(Machine&, Time);

// A command line as a program's main() gets it: "test-program", then `args`, then a null.
class CommandLine {
  public:
    explicit CommandLine(std::vector<std::string> args) : args_(std::move(args)) {
        args_.insert(args_.begin(), "test-program");
        for (std::string& a : args_) argv_.push_back(a.data());
        argv_.push_back(nullptr);
    }
    CommandLine(const CommandLine&) = delete;  // argv points into args_
    CommandLine& operator=(const CommandLine&) = delete;

    int argc() const { return static_cast<int>(args_.size()); }
    char** argv() { return argv_.data(); }

  private:
    std::vector<std::string> args_;
    std::vector<char*> argv_;
};

// A run whose output file is on a full disk: the options that write there, the program,
// and the part of the message that names the file.
struct FullDiskCase {
    const char* what;
    std::vector<std::string> args;
    ProgramMain main;
    std::string message_part;
};

class RunTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = pc::testing::fresh_scratch_dir("pc-run"); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The entry under test, given the command line and the program "demo".
    virtual int start(int argc, char** argv, const ProgramInfo& program) = 0;

    // Runs `main` with `args` and the log in the scratch directory: the exit status.
    int run(std::vector<std::string> args, ProgramMain main, DemoPlayer autoplay = nullptr) {
        args.insert(args.end(), {"--log", log_path()});
        return run_as_given(std::move(args), main, autoplay);
    }
    // The same with `args` alone.
    int run_as_given(std::vector<std::string> args, ProgramMain main,
                     DemoPlayer autoplay = nullptr) {
        CommandLine line(std::move(args));
        ::testing::internal::CaptureStderr();
        const int status = start(line.argc(), line.argv(), {"demo", main, autoplay});
        stderr_ = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(has_machine());  // nothing is left behind
        return status;
    }

    std::string log_path() const { return (dir_ / "run.log").string(); }
    std::string log() const {
        std::ifstream f(log_path());
        return {std::istreambuf_iterator<char>(f), {}};
    }

    // Every file a run writes must be written whole: a full disk is exit status 1 with a
    // message naming the file, whatever status the program or the time limit gave.
    void expect_full_disk_fails(const std::vector<FullDiskCase>& cases, const std::string& full) {
        for (const FullDiskCase& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(run_as_given(c.args, c.main), kExitHostError) << stderr_;
            EXPECT_NE(stderr_.find(c.message_part), std::string::npos) << stderr_;
            EXPECT_TRUE(std::filesystem::exists(full));
        }
    }

    std::filesystem::path dir_;
    std::string stderr_;  // of the last run
};

}  // namespace pc::host::testing
