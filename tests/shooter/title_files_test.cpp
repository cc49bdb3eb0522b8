// The title screen's loader reads "font24.2kf", "znaczek.bin" and "e14x8.fon" from the
// current directory, or, for a file the current directory lacks, from beside the program;
// anything missing or unusable stops the program with one data error naming each file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "common/data_files.h"
#include "common/display_fixture.h"
#include "common/text.h"
#include "platform/data_file_error.h"
#include "shooter/screens.h"

namespace {

using namespace display_test;

// The loader as the title screen calls it: every problem found stops the program.
void load_title_files() {
    // The loader only adds to the list it is given, so the throw has to come after it has tried
    // the files; that way one error can name several. Taking no arguments, this wrapper can be
    // handed to expect_data_error as it is.
    pc::DataProblems problems;
    shooter::load_title_files(problems);
    problems.throw_if_any();
}

// Byte i is i * 13 + seed modulo 256, so with seed 0 byte 20 is 260 - 256 = 4. Two different seeds
// below 256 give images that differ at every byte, which lets a comparison tell which copy was
// loaded.
std::vector<std::uint8_t> emblem(std::uint8_t seed = 0) {
    std::vector<std::uint8_t> bytes(512);
    for (int i = 0; i < 512; ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + seed);
    return bytes;
}

class TitleFilesTest : public DisplayTest {
  protected:
    void write_all() {
        write_file("font24.2kf", Font2kImage::complete().bytes(kFont2kSize));
        write_file("znaczek.bin", emblem());
        write_file("e14x8.fon", fontm_image());
    }
    void remove(const char* name) { std::filesystem::remove(dir() / name); }
};

TEST_F(TitleFilesTest, ReadsTheThreeFilesIntoTheirBuffers) {
    write_all();
    load_title_files();
    EXPECT_EQ(std::memcmp(font_2k, Font2kImage::complete().bytes(kFont2kSize).data(), kFont2kSize),
              0);
    EXPECT_EQ(std::memcmp(znaczek_bin, emblem().data(), 512), 0);
    EXPECT_EQ(std::memcmp(fontm, fontm_image().data(), kFontmSize), 0);
}

TEST_F(TitleFilesTest, MissingOrUnusableFilesStopTheProgram) {
    // Nothing has been written yet, so all three files are missing; this check must stay ahead of
    // the first write_all().
    expect_data_error(load_title_files, {"font24.2kf", "znaczek.bin", "e14x8.fon"});
    for (const char* name : {"font24.2kf", "znaczek.bin", "e14x8.fon"}) {
        SCOPED_TRACE(name);
        // Puts back the file that the previous turn removed, so that just one is missing each
        // time.
        write_all();
        remove(name);
        expect_data_error(load_title_files, {name});
    }
    write_all();
    // Present but only 100 bytes long: finding the file is not enough.
    write_file("e14x8.fon", std::vector<std::uint8_t>(100, 0));
    expect_data_error(load_title_files, {"e14x8.fon"});
    // Restores the short e14x8.fon; the loop then replaces font24.2kf alone, leaving it the only
    // bad file in each turn.
    write_all();
    for (const auto& [what, bytes] : broken_large_fonts()) {
        SCOPED_TRACE(what);
        write_file("font24.2kf", bytes);
        expect_data_error(load_title_files, {"font24.2kf"});
    }
}

// shooter started from another directory.
class TitleFilesBesideProgramTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // The directory must exist before write_beside() can create files in it.
        std::filesystem::create_directories(beside());
        set_program_dir((beside() / "shooter").string().c_str());
        // Only the two fonts are put here; each test decides where znaczek.bin goes, if anywhere.
        write_beside("font24.2kf", Font2kImage::complete().bytes(kFont2kSize));
        write_beside("e14x8.fon", fontm_image());
    }
    void TearDown() override {
        // The program directory is global state that outlives the fixture, so it is cleared for
        // the tests that follow.
        set_program_dir("");
        DisplayTest::TearDown();
    }
    std::filesystem::path beside() { return dir() / "lib" / "shooter"; }
    void write_beside(const char* name, const std::vector<std::uint8_t>& bytes) {
        write_file((std::filesystem::path("lib") / "shooter" / name).string(), bytes);
    }
};

TEST_F(TitleFilesBesideProgramTest, FilesTheCurrentDirectoryLacksComeFromBesideTheProgram) {
    write_beside("znaczek.bin", emblem(1));
    load_title_files();
    EXPECT_EQ(std::memcmp(font_2k, Font2kImage::complete().bytes(kFont2kSize).data(), kFont2kSize),
              0);
    EXPECT_EQ(std::memcmp(znaczek_bin, emblem(1).data(), 512), 0);
    EXPECT_EQ(std::memcmp(fontm, fontm_image().data(), kFontmSize), 0);
}

TEST_F(TitleFilesBesideProgramTest, TheCurrentDirectorysOwnFilesComeFirst) {
    write_beside("znaczek.bin", emblem(1));
    // The fonts still exist only beside the program, so the choice of place is made for each file
    // separately.
    write_file("znaczek.bin", emblem(2));
    load_title_files();
    EXPECT_EQ(std::memcmp(znaczek_bin, emblem(2).data(), 512), 0);
}

TEST_F(TitleFilesBesideProgramTest, AFileInNeitherPlaceIsNamedWithBothPlaces) {
    try {
        load_title_files();
        FAIL() << "no data error";
    } catch (const pc::DataFileError& e) {
        // Both fonts are found beside the program, leaving the emblem as the one problem; the
        // assertion also guards the indexing below.
        ASSERT_EQ(e.problems.size(), 1u) << e.what();
        EXPECT_NE(e.problems[0].find("\"znaczek.bin\""), std::string::npos) << e.problems[0];
        EXPECT_NE(e.problems[0].find("the current directory"), std::string::npos);
        EXPECT_NE(e.problems[0].find(beside().string() + "/"), std::string::npos) << e.problems[0];
    }
}

}  // namespace
