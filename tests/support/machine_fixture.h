// A fresh emulated PC for each test, reachable by program code through pc::machine(), its
// event log captured.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/keyboard_controller.h"
#include "platform/machine.h"
#include "tests/support/log_lines.h"
#include "tests/support/scratch_dir.h"

namespace pc::testing {

class MachineTest : public ::testing::Test {
  protected:
    // No test runs this long in virtual time (the longest take about ten minutes): one
    // that gets here waits or loops for ever, and the power goes off instead of the test
    // hanging until its time limit.
    static constexpr Time kTestLimit = 20 * 60 * kSecond;

    void SetUp() override { boot(); }

    // Builds a new machine; `adjust` may change the configuration first.
    template <typename F>
    void boot(F adjust) {
        scope_.reset();
        machine_.reset();
        MachineConfig config;
        config.current_dir = dir().string();
        config.boot_unix_seconds = 1'000'000'000;
        adjust(config);
        machine_ = std::make_unique<Machine>(config);
        machine_->log().capture();
        machine_->set_power_off_time(kTestLimit);
        deadline_ = kTestLimit;
        scope_ = std::make_unique<MachineScope>(*machine_);
    }
    void boot() {
        boot([](MachineConfig&) {});
    }

    Machine& m() { return *machine_; }

    // A scratch directory that is the emulated current directory.
    std::filesystem::path dir() {
        if (dir_.empty()) {
            dir_ = fresh_scratch_dir("pc-test");
        }
        return dir_;
    }
    void write_file(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(dir() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    void TearDown() override {
        if (machine_ && machine_->now() >= deadline_)
            ADD_FAILURE() << "the test ran to its limit of " << kTestLimit / kSecond
                          << " s of virtual time, where the power went off: something waits "
                             "or loops for ever";
        scope_.reset();
        machine_.reset();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    // Where the event log stands now, for log_lines.
    std::size_t log_mark() { return m().log().captured().size(); }
    // The lines of the event log from `mark` on whose words (after the time stamp) begin
    // with `prefix`, without the time stamp.
    std::vector<std::string> log_lines(const std::string& prefix, std::size_t mark = 0) {
        std::vector<std::string> out;
        for (const LogLine& l : starting(parse_log(m().log().captured().substr(mark)), prefix))
            out.push_back(l.words);
        return out;
    }
    // Runs `f` with the power set to go off `limit` of virtual time from now (instead of
    // at the test's limit), so that a loop of the program that never ends (each of its
    // calls lets virtual time pass) fails the test, naming `what`, instead of hanging it.
    // False when `f` was cut off there.
    bool ends_within(Time limit, const std::string& what, const std::function<void()>& f) {
        m().set_power_off_time(m().now() + limit);
        try {
            f();
        } catch (const PowerOff&) {
            ADD_FAILURE() << what << " had not ended after " << limit / kMillisecond
                          << " ms of virtual time";
            return false;
        }
        m().set_power_off_time(deadline_ > m().now() ? deadline_ : kNever);
        return true;
    }

    // Presses and releases a key through the emulated keyboard, letting `hold` pass.
    void tap(std::uint8_t scan, bool extended = false, Time hold = 60 * kMillisecond) {
        m().keyboard().key_down(scan, extended);
        m().spend(hold);
        m().keyboard().key_up(scan, extended);
        m().spend(hold);
    }

  private:
    std::filesystem::path dir_;
    Time deadline_ = kTestLimit;
    std::unique_ptr<Machine> machine_;
    std::unique_ptr<MachineScope> scope_;
};

}  // namespace pc::testing
