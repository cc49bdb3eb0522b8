// hurdles: wczytanie_fontu reads both fonts; the emblem "Z.BIN" is read and released.
#include <cstring>
#include <filesystem>

#include "common/text.h"
#include "display_fixture.h"

namespace {

using namespace display_test;

// Writes font files into the directory of the test, runs the hurdles loader and compares the
// buffers font_2k and fontm with the files byte for byte. The failure test adds, damages and
// removes files step by step, so each step depends on the files left by the one before.
class HurdlesFontsTest : public DisplayTest {
  protected:
    void remove(const char* name) { std::filesystem::remove(dir() / name); }
};

TEST_F(HurdlesFontsTest, ReadsTheFirst27180BytesOfTheLargeFontAndTheSmallFont) {
    auto large = Font2kImage::complete().bytes(kFont2kSize + 100);
    // Marks the last 20 bytes that must be read, so a read that stops slightly early shows up in
    // the comparison below.
    for (std::size_t i = kFont2kSize - 20; i < large.size(); ++i) large[i] = 0x77;
    write_file("FONT24.2KF", large);  // DOS names are case-insensitive
    write_file("e14x8.fon", fontm_image());

    wczytanie_fontu();

    EXPECT_EQ(std::memcmp(font_2k, large.data(), kFont2kSize), 0);
    EXPECT_EQ(std::memcmp(fontm, fontm_image().data(), kFontmSize), 0);
}

TEST_F(HurdlesFontsTest, AShortButCompleteLargeFontLeavesTheRestOfTheBufferZero) {
    const auto large = Font2kImage::complete().bytes();
    write_file("font24.2kf", large);
    write_file("e14x8.fon", fontm_image());
    wczytanie_fontu();
    EXPECT_EQ(std::memcmp(font_2k, large.data(), large.size()), 0);
    for (std::size_t i = large.size(); i < kFont2kSize; ++i) ASSERT_EQ(font_2k[i], 0) << i;
}

TEST_F(HurdlesFontsTest, MissingOrUnusableFontsStopTheProgram) {
    const auto good_large = Font2kImage::complete().bytes();
    const auto good_small = fontm_image();
    // One byte short: the file exists and opens, so only a check of its length can reject it.
    const std::vector<std::uint8_t> short_small(good_small.begin(), good_small.end() - 1);

    write_file("e14x8.fon", good_small);
    expect_data_error([] { wczytanie_fontu(); }, {"font24.2kf"});

    remove("e14x8.fon");
    write_file("font24.2kf", good_large);
    expect_data_error([] { wczytanie_fontu(); }, {"e14x8.fon"});

    write_file("e14x8.fon", short_small);
    expect_data_error([] { wczytanie_fontu(); }, {"e14x8.fon"});

    // The short small font is still there, so both files are now bad and one error must name both;
    // the loader may not stop at the first.
    remove("font24.2kf");
    expect_data_error([] { wczytanie_fontu(); }, {"font24.2kf", "e14x8.fon"});

    write_file("e14x8.fon", good_small);
    // With the small font good again, an error can come only from the large one.
    for (const auto& [what, bytes] : broken_large_fonts()) {
        SCOPED_TRACE(what);
        write_file("font24.2kf", bytes);
        expect_data_error([] { wczytanie_fontu(); }, {"font24.2kf"});
    }
}

TEST_F(HurdlesFontsTest, TheEmblemIsReadIntoAFarBufferAndReleased) {
    pc::DataProblems missing;
    wczytaj_z_bin(missing);
    // The loader only records the missing file in the DataProblems it is given; the error is
    // raised when the caller asks for it.
    expect_data_error([&] { missing.throw_if_any(); }, {"Z.BIN"});

    write_file("z.bin", std::vector<std::uint8_t>(2048, 0x3C));
    // Taken just before the load, so an equal count afterwards proves that the buffer went back to
    // the heap.
    const auto free_before = m().heap().bytes_free();
    pc::DataProblems problems;
    wczytaj_z_bin(problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(m().heap().bytes_free(), free_before);
}

}  // namespace
