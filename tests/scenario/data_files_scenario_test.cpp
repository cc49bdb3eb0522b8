// hurdles and crates, started from another directory, find their data files beside the
// program; missing ones stop them before anything is shown, with one message naming each
// missing file and both places looked in. (shooter reads its title files from the current
// directory: its own scenarios cover where it looks.)
#include <ostream>
#include <string>
#include <vector>

#include "program_scenario.h"

namespace {

using namespace scenario;

struct ProgramCase {
    const char* program;
    const char* keys;                  // past the title, out of the options and the farewell
    const char* opened;                // a data file the log shows opened
    std::vector<const char*> missing;  // two files taken away
};

void PrintTo(const ProgramCase& c, std::ostream* os) {
    *os << c.program;
}

const ProgramCase kPrograms[] = {
    {"hurdles",
     "wait:8000 Space wait:2000 Esc wait:3000 Space",
     "SKOCZEK.BMP",
     {"PLOTEK.BMP", "INS.INS"}},
    {"crates",
     "wait:4000 Space wait:3000 Esc wait:3000 Space",
     "ludki.bin",
     {"drobaty.bin", "ludki.bin"}},
};

class DataFilesScenario : public ProgramScenario,
                          public ::testing::WithParamInterface<ProgramCase> {
  protected:
    DataFilesScenario() : ProgramScenario(GetParam().program) {}
};

TEST_P(DataFilesScenario, AreFoundBesideTheProgramFromAnotherDirectory) {
    fs::create_directories(scratch() / "elsewhere");
    ASSERT_EQ(run("--headless --strict --log " + in_scratch("far.log") + " --keys \"" +
                      GetParam().keys + "\" --max-ms 30000",
                  scratch() / "elsewhere"),
              0)
        << stderr_text();
    const auto lines = log("far.log");
    expect_clean_end(lines);
    EXPECT_TRUE(contains(lines, "file open " + (run_dir() / GetParam().opened).string() + " ok"));
}

TEST_P(DataFilesScenario, MissingOnesStopTheProgramNamingEachAndBothPlaces) {
    for (const char* name : GetParam().missing) fs::remove(run_dir() / name);
    fs::create_directories(scratch() / "elsewhere");
    EXPECT_EQ(run("--headless --log " + in_scratch("miss.log") + " --max-ms 30000",
                  scratch() / "elsewhere"),
              1);
    const std::string err = stderr_text();
    for (const char* name : GetParam().missing)
        EXPECT_NE(err.find(std::string("\"") + name + "\""), std::string::npos) << err;
    EXPECT_NE(err.find("the current directory"), std::string::npos) << err;
    EXPECT_NE(err.find(run_dir().string()), std::string::npos) << err;
    const auto lines = log("miss.log");
    EXPECT_TRUE(starting(lines, "report vector").empty());
    EXPECT_TRUE(starting(lines, "mode 12").empty()) << "stopped before anything was shown";
}

INSTANTIATE_TEST_SUITE_P(Programs, DataFilesScenario, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<ProgramCase>& info) {
                             return std::string(info.param.program);
                         });

}  // namespace
