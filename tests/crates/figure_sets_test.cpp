// The figure-set files and "ludki.bin": read whole into their tables, never past the
// set's figures or the table; a missing or short file stops the program naming it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/data_files.h"
#include "crates/ekran.h"
#include "ekran_fixture.h"

namespace {

using namespace crates;
using namespace crates::testing;

// Put in every byte of a table before a load, so that a byte the loader did not write can be told
// from one it set to zero.
constexpr std::uint8_t kUntouched = 0xA5;

// The base fixture writes all the data files and zeroes both tables; this one refills the tables
// with the marker, so each test can check what was loaded and where loading stopped.
class FigureSetsTest : public EkranTest {
  protected:
    void SetUp() override {
        EkranTest::SetUp();
        std::memset(f0tab, kUntouched, sizeof f0tab);
        std::memset(ltab, kUntouched, sizeof ltab);
        // The program's directory outlives a test, so it is cleared before and after each one.
        // With it empty the messages end in "looked for in the current directory", which the exact
        // comparisons below rely on.
        set_program_dir("");
    }
    void TearDown() override {
        set_program_dir("");
        EkranTest::TearDown();
    }
    // Checks the whole table: first the `loaded` bytes, then the marker up to the end. An empty
    // vector therefore means that nothing was written. A failed ASSERT leaves only this helper,
    // not the test that called it.
    void expect_f0tab(const std::vector<std::uint8_t>& loaded) {
        for (std::size_t i = 0; i < sizeof f0tab; ++i)
            ASSERT_EQ(f0tab[i], i < loaded.size() ? loaded[i] : kUntouched) << "byte " << i;
    }
};

// The four figure sets: their files and how many figures each holds.
struct SetCase {
    int set;
    const char* file;
    int figures;
    const char* what;            // as the messages call the file
    const char* one_byte_short;  // what they say of it one byte short
};
// Sizes follow from figures x 26 rows x 4 bytes: 36 x 104 = 3744 and 40 x 104 = 4160.
constexpr SetCase kSets[] = {
    {0, "plamoty.bin", 36, "the shapes (36 figures of 26 rows of 4 bytes)",
     "too short: 3 744 bytes needed, the file has 3 743 bytes"},
    {1, "symbole.bin", 36, "the symbols (36 figures of 26 rows of 4 bytes)",
     "too short: 3 744 bytes needed, the file has 3 743 bytes"},
    {2, "drobaty.bin", 40, "the digits (40 figures of 26 rows of 4 bytes)",
     "too short: 4 160 bytes needed, the file has 4 159 bytes"},
    {3, "strzamki.bin", 36, "the arrows (36 figures of 26 rows of 4 bytes)",
     "too short: 3 744 bytes needed, the file has 3 743 bytes"},
};

TEST_F(FigureSetsTest, EachSetReadsItsFiguresAndNothingBeyond) {
    for (const SetCase& c : kSets) {
        SCOPED_TRACE(c.file);
        // The sets differ in size: without the refill, the 3744 bytes of set 3 would be followed
        // by 416 bytes left from the 4160 of set 2.
        std::memset(f0tab, kUntouched, sizeof f0tab);
        // The file holds its figures and more: the rest must stay where it is.
        auto bytes = figure_file(c.set, c.figures);
        // Copied before the padding goes in, so the expected bytes end with the last figure and a
        // 0x3C in the table shows up as an overrun.
        const auto figures = bytes;
        bytes.insert(bytes.end(), 4160, 0x3C);
        write_file(c.file, bytes);
        pliki(c.set);
        expect_f0tab(figures);
    }
}

// The boundary between the longer files above and the files one byte short below; the fixture's
// own files have 300 spare bytes, so they are replaced here.
TEST_F(FigureSetsTest, AFileOfExactlyItsFiguresIsEnough) {
    for (const SetCase& c : kSets) {
        SCOPED_TRACE(c.file);
        const auto bytes = figure_file(c.set, c.figures);
        write_file(c.file, bytes);
        std::memset(f0tab, kUntouched, sizeof f0tab);
        pliki(c.set);
        expect_f0tab(bytes);
    }
}

TEST_F(FigureSetsTest, AMissingOrShortFigureFileStopsTheProgramNamingIt) {
    for (const SetCase& c : kSets) {
        const int set = c.set;
        const char* file = c.file;
        const std::size_t bytes = static_cast<std::size_t>(c.figures) * 104;
        for (const bool missing : {true, false}) {
            const std::string expected = std::string(c.what) + ": " +
                                         (missing ? "missing" : c.one_byte_short) +
                                         " (looked for in the current directory)";
            SCOPED_TRACE(std::string(file) + (missing ? " missing" : " one byte short"));
            std::filesystem::remove(dir() / file);
            if (!missing) write_file(file, std::vector<std::uint8_t>(bytes - 1, 0x11));
            std::memset(f0tab, kUntouched, sizeof f0tab);
            try {
                pliki(set);
                // Reached only if the load returns normally; it records the failure without
                // throwing, so the table is still checked below.
                ADD_FAILURE() << "no data error";
            } catch (const pc::DataFileError& e) {
                ASSERT_EQ(e.problems.size(), 1u) << e.what();
                const std::string& line = e.problems[0];
                EXPECT_EQ(line, "\"" + std::string(file) + "\", " + expected);
            }
            // Holds for the short file too: none of its 0x11 bytes may reach the table, although
            // all but one of those needed were there.
            expect_f0tab({});
        }
    }
}

TEST_F(FigureSetsTest, PeopleFileIsReadWholeAndNothingBeyond) {
    auto bytes = people_file();
    const auto people = bytes;
    bytes.insert(bytes.end(), 100, 0x77);
    write_file(kPeopleFile, bytes);
    ludplik();
    // Both are 3 layers x 32 rows x 50 bytes = 4800. Checked first, because the loop indexes ltab
    // by the size of `people`.
    ASSERT_EQ(sizeof ltab, people.size());
    for (std::size_t i = 0; i < people.size(); ++i) ASSERT_EQ(ltab[i], people[i]) << i;
}

TEST_F(FigureSetsTest, AMissingOrShortPeopleFileStopsTheProgramNamingIt) {
    // The order matters: the short file of the second pass stays on disk, and the exact message is
    // checked against it after the loop.
    for (const bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing" : "4799 bytes");
        std::filesystem::remove(dir() / kPeopleFile);
        if (!missing) write_file(kPeopleFile, std::vector<std::uint8_t>(4799, 0x22));
        display_test::expect_data_error([] { ludplik(); }, {"ludki.bin"});
        for (std::uint8_t b : ltab) ASSERT_EQ(b, kUntouched);
    }
    try {
        ludplik();
        ADD_FAILURE() << "no data error";
    } catch (const pc::DataFileError& e) {
        EXPECT_EQ(e.problems,
                  std::vector<std::string>{
                      "\"ludki.bin\", the people images (three layers of ten 40 x 32 poses): too "
                      "short: 4 800 bytes needed, the file has 4 799 bytes (looked for in the "
                      "current directory)"});
    }
}

TEST_F(FigureSetsTest, FilesBesideTheProgramAreFoundAndBothPlacesAreNamed) {
    const auto beside = dir() / "program";
    std::filesystem::create_directories(beside);
    // The last part stands for the program's own file name and need not exist; what comes before
    // it is the directory searched.
    set_program_dir((beside / "crates").string().c_str());
    // The fixture put both files in the current directory, which is searched first, so they must
    // go before the other place is tried.
    std::filesystem::remove(dir() / "symbole.bin");
    std::filesystem::remove(dir() / kPeopleFile);

    try {
        pliki(1);
        ADD_FAILURE() << "no data error";
    } catch (const pc::DataFileError& e) {
        EXPECT_NE(e.problems.at(0).find(beside.string()), std::string::npos) << e.what();
    }

    const auto figures = figure_file(1, 36);
    // The unnamed stream closes at the end of the statement, so the bytes are on disk before the
    // loader opens the file.
    std::ofstream(beside / "symbole.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(figures.data()),
               static_cast<std::streamsize>(figures.size()));
    const auto people = people_file();
    std::ofstream(beside / kPeopleFile, std::ios::binary)
        .write(reinterpret_cast<const char*>(people.data()),
               static_cast<std::streamsize>(people.size()));
    pliki(1);
    ludplik();
    expect_f0tab(figures);
    EXPECT_EQ(std::vector<std::uint8_t>(ltab, ltab + sizeof ltab), people);
}

}  // namespace
