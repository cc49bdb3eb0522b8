// shooter started from another directory: the title screen's font and emblem files that the
// current directory lacks come from beside the program, and those it has are its own.
#include <cstring>
#include <filesystem>

#include "common/data_files.h"
#include "common/text.h"
#include "display_fixture.h"

namespace {

using namespace display_test;

// Sets up two places for the same files: the test's current directory and lib/shooter below it,
// which plays the program's own directory.
class TitleFilesBesideProgramTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        std::filesystem::create_directories(beside());
        // Takes the path of the program itself, not of its directory; the files are then looked
        // for in the directory that holds it.
        set_program_dir((beside() / "shooter").string().c_str());
    }
    void TearDown() override {
        // The setting lives outside the fixture, so it is reset here to keep it from reaching
        // later tests.
        set_program_dir("");
        DisplayTest::TearDown();
    }
    std::filesystem::path beside() { return dir() / "lib" / "shooter"; }
    void write_beside(const char* name, const std::vector<std::uint8_t>& bytes) {
        // write_file is given a path relative to the test directory, so this names the same place
        // as beside().
        write_file((std::filesystem::path("lib") / "shooter" / name).string(), bytes);
    }
    // Different seeds shift every byte, so comparing with one emblem shows which of two files was
    // loaded.
    static std::vector<std::uint8_t> emblem(std::uint8_t seed) {
        std::vector<std::uint8_t> bytes(512);
        for (int i = 0; i < 512; ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + seed);
        return bytes;
    }
};

TEST_F(TitleFilesBesideProgramTest, FilesTheCurrentDirectoryLacksComeFromBesideTheProgram) {
    // None of the three files is in the current directory, so each one has to be found by the
    // fallback.
    write_beside("font24.2kf", Font2kImage::complete().bytes(kFont2kSize));
    write_beside("znaczek.bin", emblem(1));
    write_beside("e14x8.fon", fontm_image());
    wczytaj_fonty_tytulu();
    EXPECT_EQ(std::memcmp(font_2k, Font2kImage::complete().bytes(kFont2kSize).data(), kFont2kSize),
              0);
    EXPECT_EQ(std::memcmp(znaczek_bin, emblem(1).data(), 512), 0);
    EXPECT_EQ(std::memcmp(fontm, fontm_image().data(), kFontmSize), 0);
}

TEST_F(TitleFilesBesideProgramTest, TheCurrentDirectorysOwnFilesComeFirst) {
    write_beside("font24.2kf", Font2kImage::complete().bytes(kFont2kSize));
    write_beside("znaczek.bin", emblem(1));
    write_beside("e14x8.fon", fontm_image());
    // Only the emblem exists in both places. The choice is made file by file, as the two fonts
    // still have to come from beside the program.
    write_file("znaczek.bin", emblem(2));
    wczytaj_fonty_tytulu();
    EXPECT_EQ(std::memcmp(znaczek_bin, emblem(2).data(), 512), 0);
}

TEST_F(TitleFilesBesideProgramTest, AFileInNeitherPlaceIsNamedWithBothPlaces) {
    write_beside("font24.2kf", Font2kImage::complete().bytes(kFont2kSize));
    write_beside("e14x8.fon", fontm_image());
    // Catches the error by hand because the wording of the message is checked, not just the file
    // it names.
    try {
        wczytaj_fonty_tytulu();
        // Reached only if the loader returns without throwing; FAIL ends the test there.
        FAIL() << "no data error";
    } catch (const pc::DataFileError& e) {
        // Exactly one problem: the two files found beside the program must not be reported.
        ASSERT_EQ(e.problems.size(), 1u) << e.what();
        EXPECT_NE(e.problems[0].find("\"znaczek.bin\""), std::string::npos) << e.problems[0];
        EXPECT_NE(e.problems[0].find("the current directory"), std::string::npos);
        EXPECT_NE(e.problems[0].find(beside().string() + "/"), std::string::npos) << e.problems[0];
    }
}

}  // namespace
