// A game played whole as a child plays it, with one of its data files deleted or cut
// while it runs: the program must stop saying that it cannot go on (or, before its title
// is shown, that it cannot start), naming the file and what is wrong with it, in the
// stage where it needed the file. The same play with nothing lost ends by itself.
//
// Each game's test gives a Program that says how the child plays it:
//   using Fixture = ...;       its test fixture (a ProgramTest)
//   using Stage = ...;         its stage enum; struct Choice {...}: what a case chooses
//   static constexpr char kName[] = "CRATES.EXE";
//   static Stage stage();      the stage the program is in
//   static int main(int, char**);
//   static std::uint8_t key(const Choice&, Stage, pc::Time since, int visit);
//       the key pressed `since` into the `visit`th stay (from 1) in a stage, or 0
//   static void frame(pc::Machine&, Stage, pc::Time);   what else happens at a frame
//   static void after_play();  what the test's end puts away
// and its table of cases.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/data_file_error.h"
#include "platform/keyboard_controller.h"
#include "platform/machine.h"

namespace pc::testing {

// What a case does to a data file in the current directory.
struct FileLoss {
    const char* file = nullptr;                 // nullptr: nothing is lost
    std::optional<std::uintmax_t> cut_to = {};  // cut to this size, else deleted

    static FileLoss none() { return {}; }
    static FileLoss deleted(const char* file) { return {file}; }
    static FileLoss cut(const char* file, std::uintmax_t size) { return {file, size}; }
};

template <typename Program>
struct LostFileCase {
    const char* name;  // the test's
    typename Program::Choice choice;
    typename Program::Stage when;  // the file is lost at the first frame of this stage
    FileLoss loss;
    typename Program::Stage stops_in;  // where the program stops (ends, with nothing lost)
    const char* heading;               // "cannot go on" or "cannot start"; nullptr: none
    const char* problem;               // the one problem it lists
};

template <typename Program>
class LostDataFileTest : public Program::Fixture,
                         public ::testing::WithParamInterface<LostFileCase<Program>> {
  protected:
    using Stage = typename Program::Stage;

    void TearDown() override {
        this->every_frame({});
        Program::after_play();
        Program::Fixture::TearDown();
    }

    // Plays the case: the data error the program stopped with, or none when it ended by
    // itself. A key is pressed once in each stay in a stage and held for 4 frames.
    std::optional<DataFileError> play(const LostFileCase<Program>& c) {
        Stage seen = Stage::kStarting;
        std::map<Stage, int> visits;
        Time since = 0;
        bool pressed = false;  // in this stay
        std::uint8_t held = 0;
        int hold = 0;
        this->every_frame([&](Time t) {
            Machine& m = this->m();
            if (held && --hold == 0) {
                m.keyboard().key_up(held, false);
                held = 0;
            }
            const Stage stage = Program::stage();
            if (stage != seen) {
                seen = stage;
                since = t;
                pressed = false;
                ++visits[stage];
            }
            if (!lost_ && stage == c.when) {
                lose(c.loss);
                lost_ = true;
            }
            const std::uint8_t key = Program::key(c.choice, stage, t - since, visits[stage]);
            if (key && !pressed && !held) {
                m.keyboard().key_down(key, false);
                held = key;
                hold = 4;
                pressed = true;
            }
            Program::frame(m, stage, t);
        });
        std::string name = Program::kName;
        char* argv[] = {name.data(), nullptr};
        try {
            EXPECT_EQ(Program::main(1, argv), 0);
        } catch (const DataFileError& e) {
            return e;
        }
        return std::nullopt;
    }

    void check(const LostFileCase<Program>& c) {
        const std::optional<DataFileError> e = play(c);
        EXPECT_TRUE(lost_) << "the stage was never reached";
        if (!c.heading) {
            EXPECT_FALSE(e.has_value()) << e->heading() << ": " << e->problems.at(0);
        } else {
            ASSERT_TRUE(e.has_value()) << "the program went on without the file";
            EXPECT_STREQ(e->heading(), c.heading);
            EXPECT_EQ(e->problems, std::vector<std::string>{c.problem});
        }
        EXPECT_EQ(Program::stage(), c.stops_in);
    }

  private:
    void lose(const FileLoss& loss) {
        if (!loss.file) return;
        const std::filesystem::path path = this->dir() / loss.file;
        if (loss.cut_to)
            std::filesystem::resize_file(path, *loss.cut_to);
        else
            std::filesystem::remove(path);
    }

    bool lost_ = false;  // the stage was reached and the loss done
};

}  // namespace pc::testing
