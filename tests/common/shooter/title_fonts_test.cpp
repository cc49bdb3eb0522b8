// shooter: the title screen's loader reads "font24.2kf", "znaczek.bin" and "e14x8.fon"
// from the current directory; anything missing or unusable stops the program.
#include <cstring>
#include <filesystem>

#include "common/text.h"
#include "display_fixture.h"

namespace {

using namespace display_test;

// Writes a full set of usable files, from which the tests then remove or spoil one at a time.
class TitleFontsTest : public DisplayTest {
  protected:
    void write_all() {
        write_file("font24.2kf", Font2kImage::complete().bytes(kFont2kSize));
        write_file("znaczek.bin", emblem());
        write_file("e14x8.fon", fontm_image());
    }
    static std::vector<std::uint8_t> emblem() {
        std::vector<std::uint8_t> bytes(512);
        // Varied bytes make a short or misplaced read visible in the comparison.
        for (int i = 0; i < 512; ++i) bytes[i] = static_cast<std::uint8_t>(i * 13);
        return bytes;
    }
    void remove(const char* name) { std::filesystem::remove(dir() / name); }
};

TEST_F(TitleFontsTest, ReadsTheThreeFilesIntoTheirBuffers) {
    write_all();
    wczytaj_fonty_tytulu();
    EXPECT_EQ(std::memcmp(font_2k, Font2kImage::complete().bytes(kFont2kSize).data(), kFont2kSize),
              0);
    EXPECT_EQ(std::memcmp(znaczek_bin, emblem().data(), 512), 0);
    EXPECT_EQ(std::memcmp(fontm, fontm_image().data(), kFontmSize), 0);
}

TEST_F(TitleFontsTest, MissingOrUnusableFilesStopTheProgram) {
    // Nothing has been written yet. One error has to name all three files, so the loader may not
    // stop at the first one missing.
    expect_data_error([] { wczytaj_fonty_tytulu(); }, {"font24.2kf", "znaczek.bin", "e14x8.fon"});
    for (const char* name : {"font24.2kf", "znaczek.bin", "e14x8.fon"}) {
        SCOPED_TRACE(name);
        // Restores the full set in every pass; otherwise the file removed in the previous pass
        // would be reported as well.
        write_all();
        remove(name);
        expect_data_error([] { wczytaj_fonty_tytulu(); }, {name});
    }
    write_all();
    // Present but only 100 bytes long, which must be refused just like a missing file.
    write_file("e14x8.fon", std::vector<std::uint8_t>(100, 0));
    expect_data_error([] { wczytaj_fonty_tytulu(); }, {"e14x8.fon"});
    // Puts the small font back, so that each broken large font below is the only problem reported.
    write_all();
    for (const auto& [what, bytes] : broken_large_fonts()) {
        SCOPED_TRACE(what);
        write_file("font24.2kf", bytes);
        expect_data_error([] { wczytaj_fonty_tytulu(); }, {"font24.2kf"});
    }
}

}  // namespace
